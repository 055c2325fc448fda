// GoogleTest main for tests without Qt, with the skip status.

#include <gtest/gtest.h>

#include "support/skip_status.h"

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    return bingo_test::exitStatus(RUN_ALL_TESTS());
}
