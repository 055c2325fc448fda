#pragma once
// The exit status of a GoogleTest program, as CTest reads it: a program whose cases all
// passed or skipped, some skipped, reports itself skipped, so that a case that could not
// run (GTEST_SKIP, naming what is missing) never counts as passed.

namespace bingo_test {

// RUN_ALL_TESTS()'s result turned into the program's exit status.
int exitStatus(int runAllTestsResult);

}  // namespace bingo_test
