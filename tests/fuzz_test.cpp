// The model-based fuzzer in CI: a million events from fixed seeds, every rule checked
// after each of them. A failing seed prints a short reproduction on the table driver.
// BINGO_FUZZ_EVENTS and BINGO_FUZZ_SEED run other streams, longer or elsewhere.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "support/event_generator.h"
#include "support/fuzz_run.h"

namespace bingo::test {
namespace {

long long fromEnvironment(const char* name, long long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoll(value) : fallback;
}

// Sessions of this many events, each from load, so a reproduction starts at load too.
constexpr long long eventsPerSeed = 10000;

// The million in four parts of 25 seeds, so that each part stays well within the tests'
// time limit under the sanitizers and the parts run side by side. A stream given in the
// environment is run once, by the first part.
constexpr int parts = 4;
constexpr long long seedsPerPart = 25;

class Fuzz : public ::testing::TestWithParam<int> {};

TEST_P(Fuzz, EveryEventKeepsEveryRule) {
    const int part = GetParam();
    const bool streamGiven = std::getenv("BINGO_FUZZ_EVENTS") || std::getenv("BINGO_FUZZ_SEED");
    if (streamGiven && part > 0) GTEST_SKIP() << "the stream in the environment runs in the first part";
    const long long total = fromEnvironment("BINGO_FUZZ_EVENTS", seedsPerPart * eventsPerSeed);
    const auto firstSeed = static_cast<std::uint64_t>(fromEnvironment("BINGO_FUZZ_SEED", 1 + part * seedsPerPart));
    FuzzStats all;
    const auto began = std::chrono::steady_clock::now();
    for (std::uint64_t seed = firstSeed; all.events < total; ++seed) {
        FuzzRun run;
        SeededChooser choose(seed);
        for (long long n = 0; n < std::min(eventsPerSeed, total - all.events); ++n)
            if (!run.deliver(nextEvent(choose, run.form())))
                FAIL() << failureReport("fuzz seed " + std::to_string(seed) + " (again: BINGO_FUZZ_SEED=" +
                                            std::to_string(seed) + " BINGO_FUZZ_EVENTS=" + std::to_string(n + 1) + ")",
                                        run.failure(), run.events());
        all.add(run.stats());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << all.summary() << "\n"
              << seconds << " s, " << static_cast<long long>(static_cast<double>(all.events) / seconds)
              << " events/s\n";

    // The streams reach the corners they are made for.
    EXPECT_GT(all.wins, 0);
    EXPECT_GT(all.disqualifications, 0);
    EXPECT_GT(all.quits, 0);
    EXPECT_GT(all.gamesOfAllCalls, 0);
    EXPECT_GT(all.gamesPastTheLimit, 0);
    EXPECT_GT(all.newGamesMidGlide, 0);
    EXPECT_GT(all.clicksMidGlide, 0);
    EXPECT_GT(all.hiddenPresses, 0);
}

INSTANTIATE_TEST_SUITE_P(Part, Fuzz, ::testing::Range(0, parts));

}  // namespace
}  // namespace bingo::test
