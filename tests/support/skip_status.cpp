#include "support/skip_status.h"

#include <gtest/gtest.h>

namespace bingo_test {

// CTest's SKIP_RETURN_CODE for every test of the build.
constexpr int skipped = 77;

int exitStatus(int runAllTestsResult) {
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (runAllTestsResult == 0 && run.skipped_test_count() > 0) return skipped;
    return runAllTestsResult;
}

}  // namespace bingo_test
