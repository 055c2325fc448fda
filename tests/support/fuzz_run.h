#pragma once
// One fuzzing session on a fresh table: delivers events, runs the invariant checker
// after each of them and after every visible tick inside a stretch of time, and holds a
// small model of what each event must do (the phase it leads to, the clock since Start,
// the glide since the last call, nothing at all for a click that nothing takes). At the
// first broken rule it stops; shrink() then cuts the events down to a short reproduction.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/fuzz_events.h"
#include "support/invariants.h"
#include "support/table.h"

namespace bingo::test {

struct FuzzStats {
    long long events = 0, checks = 0;
    long long starts = 0, wins = 0, disqualifications = 0, quits = 0, newGames = 0;
    long long newGamesMidGlide = 0, clicksMidGlide = 0, glideSteps = 0;
    long long ignoredClicks = 0, hiddenPresses = 0;
    long long gamesPastTheLimit = 0, gamesOfAllCalls = 0;
    std::chrono::microseconds virtualTime{};

    void add(const FuzzStats& other);
    std::string summary() const;
};

class FuzzRun {
public:
    FuzzRun();

    // Delivers one event; false once a rule is broken, then and for every later event.
    bool deliver(const Event& event);

    const Frmbingo& form() const { return table_->form; }
    const std::vector<std::string>& failure() const { return failure_; }
    // The events delivered so far; after a failure the last one is cut where it failed.
    const std::vector<Event>& events() const { return events_; }
    // The same without the events that changed nothing, neighbouring stretches of time
    // made one: a list that does exactly the same to the window.
    std::vector<Event> essentialEvents() const;
    const FuzzStats& stats() const { return stats_; }

private:
    bool checkNow();
    bool fail(std::vector<std::string> why);
    void deliverAdvance(const Advance& advance);
    void modelOfClock();

    std::unique_ptr<Table> table_;
    InvariantChecker checker_;
    std::vector<Event> events_;
    std::vector<bool> changedNothing_;  // per event: the model saw it leave the window as it was
    std::vector<std::string> failure_;
    FuzzStats stats_;
    std::optional<std::chrono::microseconds> startedAt_;  // of the game on the table
    bool pastLimitCounted_ = false, allCallsCounted_ = false;
};

// Replays events on a fresh table; the broken rules of the first failure, or none.
std::vector<std::string> replay(const std::vector<Event>& events);

// A shorter list of events that breaks the same rule: first without the events that
// changed nothing, then by cutting chunks while the rule still breaks.
std::vector<Event> shrink(const std::vector<Event>& events, int maxReplays = 300);

// The text a failing run prints: what broke, and the events that break it again.
std::string failureReport(const std::string& origin, const std::vector<std::string>& failure,
                          const std::vector<Event>& events);

}  // namespace bingo::test
