// The exit status of a GoogleTest program, which CTest reads: a case that skipped makes
// the program report itself skipped unless another failed, so that a test whose programs
// are not installed never counts as passed.
//
// SKIP_PROBE names a program of three cases, run through the tests' main.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

int statusOf(const std::string& filter) {
    const char* probe = std::getenv("SKIP_PROBE");
    if (!probe) throw std::runtime_error("SKIP_PROBE names the program of cases");
    const std::string command = std::string(probe) + " --gtest_filter='" + filter + "' >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SkipStatus, IsCTestsSkipWhereACaseSkippedAndNoneFailed) {
    const struct {
        const char* filter;
        int status;
    } cases[] = {
        {"Probe.Passes", 0},
        {"Probe.Skips", 77},
        {"Probe.Passes:Probe.Skips", 77},
        {"Probe.Fails", 1},
        {"Probe.Skips:Probe.Fails", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(statusOf(c.filter), c.status) << c.filter;
}

}  // namespace
