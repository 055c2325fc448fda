// The fuzzer for long runs (make fuzz): libFuzzer's input bytes steer the same event
// generator as the seeded runs in CI, and every rule is checked after every event. A
// broken rule prints the rule and a short reproduction on the table driver, then aborts.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/event_generator.h"
#include "support/fuzz_run.h"

namespace {
// One input plays at most this long, so one game past the clock's limit fits but an
// input cannot stall the fuzzer with many.
constexpr std::chrono::hours playPerInput{10};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bingo::test;
    ByteChooser choose(data, size);
    FuzzRun run;
    while (!choose.exhausted() && run.form().scheduler.now() < playPerInput) {
        if (!run.deliver(nextEvent(choose, run.form()))) {
            std::fputs(failureReport("fuzz input", run.failure(), run.events()).c_str(), stderr);
            std::abort();
        }
    }
    return 0;
}
