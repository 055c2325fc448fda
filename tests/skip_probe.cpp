// Cases for the skip status test to run one by one, through the tests' own main.

#include <gtest/gtest.h>

TEST(Probe, Passes) { SUCCEED(); }
TEST(Probe, Skips) { GTEST_SKIP() << "needs a program that is not installed"; }
TEST(Probe, Fails) { FAIL() << "fails on purpose"; }
