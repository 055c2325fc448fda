// The model predicts from the state before an event what the event must do; the
// checker judges the state after it. A stretch of time is cut at every visible tick
// (the clock and the glide), so the checker sees each call and each step of a glide.

#include "support/fuzz_run.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace bingo::test {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

// Drives one window through a sequence of events, compares what happens with a model and a rule
// checker, and shortens a failing sequence to a small reproduction. deliver() works out from the
// state before an event which phase must follow, or that nothing may change, then hands the event
// over and has checkNow() judge the result. The first failure stays in failure_, and later events
// are refused. events_ and changedNothing_ grow in step, because essentialEvents() reads them by
// the same index. shrink() and replay() deliver events again on fresh FuzzRun objects, so they
// depend on equal events leading to equal states.
constexpr std::int16_t int16Max = 32767;

std::string phaseText(std::optional<Phase> p) { return p ? phaseName(*p) : "no phase"; }

// Everything the window holds, so that an event that must change nothing can be seen to.
class Fingerprint {
public:
    // Folds the state into one hash in a fixed order, so two fingerprints compare equal when these
    // values are equal. A field that is not listed here can change without being noticed.
    explicit Fingerprint(const Frmbingo& f) {
        for (int k = 1; k <= ui::card::cards; ++k) {
            bytes(f.card(k));
            bytes(f.marks(k));
        }
        bytes(f.drawn);
        for (std::int16_t v : {f.callnumber, f.seconds, f.drawtick, f.besttime, f.numbersgone, f.winner, f.clicked,
                               f.cellnumber, f.shownumber, f.swaptemp, f.i})
            bytes(v);
        bytes(f.swapa);
        bytes(f.swapb);
        text(f.calltext);
        for (const ui::Drawable& d : f.paintOrder())
            if (const auto* const* label = std::get_if<const ui::Label*>(&d)) {
                const ui::Label& l = **label;
                text(l.caption());
                bytes(l.backColor());
                bytes(l.foreColor());
                bytes(l.left());
                bytes(l.visible());
                bytes(l.enabled());
            }
        for (const ui::Button* b : f.buttons()) bytes(b->visible());
        // The next tick is hashed as well as the enabled flag, so a timer restarted by an event
        // that should do nothing shows up.
        for (const ui::Timer* t : {&f.Tmr1, &f.Tmr2, &f.Tmr3, &f.Tmr4}) {
            bytes(t->enabled());
            bytes(t->nextTick().count());
        }
        bytes(f.scheduler.now().count());
    }
    bool operator==(const Fingerprint&) const = default;

private:
    // Hashes the raw memory of the value, so T must be trivially copyable, and padding inside it
    // would enter the hash too.
    template <class T>
    void bytes(const T& value) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        for (unsigned char c : raw) hash_ = (hash_ ^ c) * 0x100000001b3ULL;
    }
    // The length goes in after the characters to keep neighbouring texts apart: "ab" then "c" must
    // not hash like "a" then "bc".
    void text(const std::string& s) {
        for (char c : s) bytes(c);
        bytes(s.size());
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// What a press or a click reaches: a visible button in front, else a cell with a handler.
struct Target {
    // An index into buttons(). At most one of the two members is set; with both empty the event
    // reaches nothing.
    std::optional<int> button;
    std::optional<ClickCell> cell;
};

// Presses and cell clicks name their target themselves, even a hidden button or a disabled cell,
// and deliver() checks whether it can react. Only a ClickAt is resolved by position. An Advance
// must not come here, as std::get would throw.
Target targetOf(const Frmbingo& f, const Event& e) {
    if (const auto* p = std::get_if<Press>(&e)) return {p->button, {}};
    if (const auto* c = std::get_if<ClickCell>(&e)) return {{}, *c};
    const auto& at = std::get<ClickAt>(e);
    const auto buttons = f.buttons();
    // Hidden buttons are passed over, so a point inside one still reaches the label behind it.
    for (int b = 0; b < ui::FrmbingoControls::buttonCount; ++b)
        if (buttons[static_cast<std::size_t>(b)]->visible() && buttons[static_cast<std::size_t>(b)]->rect().contains(at.x, at.y))
            return {b, {}};
    // The topmost visible label at the point, in the stacking order from the front.
    const auto& order = f.paintOrder();
    // paintOrder() runs from back to front, hence the reverse walk. Hidden labels and drawables
    // that are not labels do not stop a click.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto* const* label = std::get_if<const ui::Label*>(&*it);
        if (!label || !(*label)->visible() || !(*label)->rect().contains(at.x, at.y)) continue;
        // The cell is recognised by its address, so paintOrder() must point at the same label
        // objects that cells(k) holds.
        for (int k = 1; k <= ui::card::cards; ++k)
            for (int i = 0; i < ui::card::cells; ++i)
                if (&f.cells(k)[i] == *label) return {{}, ClickCell{k, i}};
        // A visible label that is no cell covers the cells behind it. In the layout drawn by
        // expected_picture.h, the point (900, 1685) lies in both a header and cell 0 of card 1,
        // whose headers are in front, so nothing takes the click.
        return {};
    }
    return {};
}

// The phase a button leads to when it is the visible one.
Phase afterPress(int button) {
    // Indexed by the button numbers of Press: Start, New, Quit. The entries must stay in that
    // order.
    static constexpr Phase next[] = {Phase::Playing, Phase::Waiting, Phase::Ended};
    return next[button];
}

// The phase after a click on cell i of card k while playing: a wrong mark or a
// completed line ends the game.
Phase afterClick(const Frmbingo& f, int k, int i) {
    // The number printed on the cell; drawn is indexed by this number, not by the cell.
    const int n = f.card(k)[static_cast<std::size_t>(i)];
    if (f.drawn[static_cast<std::size_t>(n)] != 1) return Phase::Ended;
    for (const auto& line : winningLines()) {
        if (std::find(line.begin(), line.end(), i) == line.end()) continue;
        // marks still holds the state before the click, so the clicked cell is counted as marked
        // here. A line is complete when all its other cells are marked already.
        if (std::all_of(line.begin(), line.end(), [&](int c) { return c == i || f.marks(k)[static_cast<std::size_t>(c)] == 1; }))
            return Phase::Ended;
    }
    return Phase::Playing;
}

// The part of the first message before its colon, which shrink() uses to tell failures apart.
// "model: 5 seconds after ..." gives "model", so all messages of the model count as one rule. A
// message without a colon is taken whole.
std::string rule(const std::vector<std::string>& failure) {
    if (failure.empty()) return {};
    return failure.front().substr(0, failure.front().find(':'));
}

}  // namespace

// Counters are summed one by one, so a new one needs its own line here or it is lost when runs are
// combined.
void FuzzStats::add(const FuzzStats& o) {
    events += o.events;
    checks += o.checks;
    starts += o.starts;
    wins += o.wins;
    disqualifications += o.disqualifications;
    quits += o.quits;
    newGames += o.newGames;
    newGamesMidGlide += o.newGamesMidGlide;
    clicksMidGlide += o.clicksMidGlide;
    glideSteps += o.glideSteps;
    ignoredClicks += o.ignoredClicks;
    hiddenPresses += o.hiddenPresses;
    gamesPastTheLimit += o.gamesPastTheLimit;
    gamesOfAllCalls += o.gamesOfAllCalls;
    virtualTime += o.virtualTime;
}

// Hours are cut off, not rounded: 119 minutes print as 1 h.
std::string FuzzStats::summary() const {
    std::ostringstream out;
    out << events << " events, " << checks << " checks, " << std::chrono::duration_cast<std::chrono::hours>(virtualTime).count()
        << " h of game time; " << starts << " games: " << wins << " won, " << disqualifications << " disqualified, "
        << quits << " quit, " << gamesOfAllCalls << " with all 75 calls, " << gamesPastTheLimit
        << " past 32767 s; " << newGames << " New games (" << newGamesMidGlide << " mid-glide), " << glideSteps
        << " checks mid-glide, " << clicksMidGlide << " clicks mid-glide, " << ignoredClicks
        << " clicks nothing took, " << hiddenPresses << " presses of hidden buttons";
    return out.str();
}

// Clears what building the window drew, then checks the opening state. If that check fails,
// deliver() refuses even the first event.
FuzzRun::FuzzRun() : table_(std::make_unique<Table>()) {
    table_->form.surface.clear();
    checkNow();
}

// Replaces the stored messages and returns false, so that deliver() can return the call directly.
bool FuzzRun::fail(std::vector<std::string> why) {
    failure_ = std::move(why);
    return false;
}

// The clock counts whole seconds since Start, up to its limit; the glide of call m runs
// eleven 50 ms steps from the moment of the call, 6 m seconds after Start.
void FuzzRun::modelOfClock() {
    const Frmbingo& f = form();
    const std::optional<Phase> phase = phaseOf(f);
    // The phase matters besides startedAt_: the check after a press of New runs before deliver()
    // resets startedAt_, when the old start time no longer applies.
    if (!startedAt_ || phase == Phase::Waiting) return;
    const microseconds since = f.scheduler.now() - *startedAt_;
    // Seconds are compared only during play, while the glide below is also followed after the game
    // has ended. At 40000 s of play the expected value is 32767.
    if (phase == Phase::Playing) {
        const auto expected = std::min<long long>(int16Max, std::chrono::duration_cast<std::chrono::seconds>(since).count());
        if (f.seconds != expected)
            failure_.push_back("model: " + std::to_string(f.seconds) + " seconds after " +
                               std::to_string(since.count()) + " us of play, not " + std::to_string(expected));
    }
    if (f.numbersgone >= ui::FrmbingoControls::firstGlidingCall) {
        // Time since the latest call, which came numbersgone intervals after Start. 120 ms after a
        // gliding call, two steps are done and left is 2160 - 240 = 1920; from 550 ms on, the
        // glide is over and left is 2160 again.
        const microseconds sinceCall = since - ui::timings::callInterval * f.numbersgone;
        const long long steps = std::min<long long>(11, sinceCall / 50ms);
        const bool gliding = steps < 11;
        const ui::Twips left = gliding ? static_cast<ui::Twips>(2160 - 120 * steps) : 2160;
        if (f.Tmr4.enabled() != gliding || f.Lblarv[1].left() != left)
            failure_.push_back("model: " + std::to_string(sinceCall.count()) + " us after call " +
                               std::to_string(f.numbersgone) + " Tmr4 " + (f.Tmr4.enabled() ? "runs" : "is stopped") +
                               " with Lblarv(1) at " + std::to_string(f.Lblarv[1].left()) + ", not " +
                               (gliding ? "running" : "stopped") + " at " + std::to_string(left));
    }
}

// Starts with the checker's messages, discarding the old ones, and lets the model append its own.
// Callers must therefore stop at the first false, or the next check would overwrite the failure.
bool FuzzRun::checkNow() {
    ++stats_.checks;
    const Frmbingo& f = form();
    failure_ = checker_.check(f);
    modelOfClock();
    if (f.Tmr4.enabled()) ++stats_.glideSteps;
    // The flag makes this count games, not checks; deliver() clears it at each Start. The same
    // holds for the count of all calls below.
    if (startedAt_ && f.seconds == int16Max && !pastLimitCounted_) {
        pastLimitCounted_ = true;
        ++stats_.gamesPastTheLimit;
    }
    if (startedAt_ && f.numbersgone == ui::card::numbers && !allCallsCounted_) {
        allCallsCounted_ = true;
        ++stats_.gamesOfAllCalls;
    }
    return failure_.empty();
}

void FuzzRun::deliverAdvance(const Advance& advance) {
    Frmbingo& f = table_->form;
    const microseconds from = f.scheduler.now(), target = from + advance.by;
    const bool waiting = phaseOf(f) == Phase::Waiting;
    // Recorded before any time passes, so that a failure on the way can shorten the entry.
    events_.push_back(advance);
    changedNothing_.push_back(false);
    stats_.virtualTime += advance.by;
    for (;;) {
        // Every step of a glide and every tick while numbers remain to call; once all
        // are called the ticks only count, so the checker looks again where the clock
        // meets its limit and just past it.
        std::optional<microseconds> next;
        // Keeps the earliest moment that is not past the target. If none is left, the loop ends.
        auto consider = [&](microseconds at) {
            if (at <= target && (!next || at < *next)) next = at;
        };
        if (f.Tmr4.enabled()) consider(f.Tmr4.nextTick());
        if (f.Tmr2.enabled() && (f.numbersgone < ui::card::numbers || !startedAt_)) consider(f.Tmr2.nextTick());
        // Takes the first limit not yet behind the next tick. With all 75 numbers called after 450
        // s, the next stop is 32767 s, then 32768 s, then the target. Without the comparison, a
        // limit already reached would be chosen again endlessly.
        if (f.Tmr2.enabled() && f.numbersgone >= ui::card::numbers && startedAt_)
            for (const auto limit : {std::chrono::seconds(int16Max), std::chrono::seconds(int16Max + 1)})
                if (*startedAt_ + limit >= f.Tmr2.nextTick()) {
                    consider(*startedAt_ + limit);
                    break;
                }
        if (!next) break;
        f.scheduler.advanceTo(*next);
        if (!checkNow()) {
            // Cuts the event to the time up to the failing tick: 10 s that fail after 6 s are kept
            // as 6 s.
            events_.back() = Advance{*next - from};
            return;
        }
    }
    // Covers the rest after the last stop, or the whole stretch if it held no tick.
    f.scheduler.advanceTo(target);
    if (!checkNow()) return;
    // deliver() cleared the surface beforehand, so whatever was drawn came from this stretch.
    if (waiting && !f.surface.clean())
        fail({"model: " + std::to_string(advance.by.count()) + " us of waiting changed what the window shows"});
}

bool FuzzRun::deliver(const Event& event) {
    if (!failure_.empty()) return false;
    ++stats_.events;
    Frmbingo& f = table_->form;
    f.surface.clear();
    if (const auto* advance = std::get_if<Advance>(&event)) {
        deliverAdvance(*advance);
        return failure_.empty();
    }

    const std::optional<Phase> before = phaseOf(f);
    const Target target = targetOf(f, event);
    const bool gliding = f.Tmr4.enabled();
    std::optional<Phase> expected;  // empty: the event must change nothing
    if (target.button && f.buttons()[static_cast<std::size_t>(*target.button)]->visible())
        expected = afterPress(*target.button);
    else if (target.button)
        ++stats_.hiddenPresses;
    if (target.cell && f.cells(target.cell->card)[target.cell->cell].takesClicks()) {
        expected = afterClick(f, target.cell->card, target.cell->cell);
        if (gliding) ++stats_.clicksMidGlide;
    }
    if (!expected && !target.button) ++stats_.ignoredClicks;
    // Must be taken before the event is delivered, and only when nothing is expected to happen.
    const std::optional<Fingerprint> untouched = expected ? std::nullopt : std::optional<Fingerprint>(Fingerprint(f));

    events_.push_back(event);
    changedNothing_.push_back(untouched.has_value());
    // The window gets the original event, not the target found above. For a ClickAt it resolves
    // the point itself, so a disagreement with targetOf() shows as a wrong phase or an unexpected
    // change.
    if (const auto* p = std::get_if<Press>(&event)) table_->press(*f.buttons()[static_cast<std::size_t>(p->button)]);
    if (const auto* c = std::get_if<ClickCell>(&event)) table_->click(c->card, c->cell);
    if (const auto* c = std::get_if<ClickAt>(&event)) table_->clickAt(c->x, c->y);

    const std::optional<Phase> after = phaseOf(f);
    // Broken rules are reported ahead of a wrong phase.
    if (!checkNow()) return false;
    if (untouched) {
        // The surface is asked too, since a repaint with equal values leaves the fingerprint as it
        // was.
        if (!(Fingerprint(f) == *untouched) || !f.surface.clean())
            return fail({"model: " + reproduction(event) + " changed the window, though nothing takes it while " +
                         phaseText(before)});
        return true;
    }
    if (after != expected)
        return fail({"model: " + reproduction(event) + " led from " + phaseText(before) + " to " + phaseText(after) +
                     ", not " + phaseText(expected)});
    if (before == Phase::Waiting && after == Phase::Playing) {
        // Set only after the check above, so the model of the clock first applies at the next
        // event.
        startedAt_ = f.scheduler.now();
        pastLimitCounted_ = allCallsCounted_ = false;
        ++stats_.starts;
    }
    if (before == Phase::Ended && after == Phase::Waiting) {
        startedAt_.reset();
        ++stats_.newGames;
        if (gliding) ++stats_.newGamesMidGlide;
    }
    if (before == Phase::Playing && after == Phase::Ended) {
        bool disqualified = false;
        for (int k = 1; k <= ui::card::cards; ++k) disqualified |= f.banner(k).foreColor() == ui::palette::disqualifiedBanner;
        // A winner comes first, then the colour of a disqualified banner on any card; an end with
        // neither counts as a quit.
        ++(f.winner != 0 ? stats_.wins : disqualified ? stats_.disqualifications : stats_.quits);
    }
    return true;
}

std::vector<std::string> replay(const std::vector<Event>& events) {
    FuzzRun run;
    for (const Event& e : events)
        if (!run.deliver(e)) return run.failure();
    return {};
}

// Leaves out events that deliver() expected to change nothing and joins advances that then become
// neighbours: 1 s, an ignored click and 2 s become a single advance of 3 s.
std::vector<Event> FuzzRun::essentialEvents() const {
    std::vector<Event> kept;
    for (std::size_t e = 0; e < events_.size(); ++e) {
        if (changedNothing_[e]) continue;
        const auto* now = std::get_if<Advance>(&events_[e]);
        auto* last = kept.empty() ? nullptr : std::get_if<Advance>(&kept.back());
        if (now && last)
            last->by += now->by;
        else
            kept.push_back(events_[e]);
    }
    return kept;
}

namespace {
// The essential events up to the failure, when they fail the same rule.
std::optional<std::vector<Event>> failsAlike(const std::vector<Event>& events, const std::string& wanted) {
    FuzzRun run;
    for (const Event& e : events)
        if (!run.deliver(e)) break;
    // A sequence that fails by another rule is turned down like one that passes, so shrinking does
    // not drift to a different fault.
    if (run.failure().empty() || rule(run.failure()) != wanted) return std::nullopt;
    return run.essentialEvents();
}
}  // namespace

// A chunk of events goes, either with its time, or leaving that time in its place so
// that what follows comes at the same moments.
std::vector<Event> shrink(const std::vector<Event>& original, int maxReplays) {
    FuzzRun first;
    for (const Event& e : original)
        if (!first.deliver(e)) break;
    const std::string wanted = rule(first.failure());
    // A sequence that does not fail comes back unchanged.
    if (wanted.empty()) return original;
    std::vector<Event> events = first.essentialEvents();
    // Most faults need no marks: try presses of the buttons where clicks changed the
    // phase, and no other click; then no card depends on how long the player waited.
    std::vector<Event> quitting;
    // Plays the events alongside, to see from the phase before and after which clicks mattered.
    FuzzRun run;
    for (const Event& e : events) {
        const bool click = std::holds_alternative<ClickCell>(e) || std::holds_alternative<ClickAt>(e);
        const std::optional<Phase> before = phaseOf(run.form());
        const bool delivered = run.deliver(e);
        const std::optional<Phase> after = phaseOf(run.form());
        if (!click || !delivered)
            quitting.push_back(e);
        else if (before != after && after)  // a click on a button, or one that ended a game
            quitting.push_back(Press{*after == Phase::Playing ? 0 : *after == Phase::Waiting ? 1 : 2});
        if (!delivered) break;
    }
    if (auto kept = failsAlike(quitting, wanted)) events = std::move(*kept);
    int replays = 0;
    // Real time, not game time: replays of long games can be slow, so shrinking stops at this
    // moment or at maxReplays, whichever comes first.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Builds the list without events at to end - 1. It holds events by reference, so it sees the
    // list as already shortened. With keepTime, the advances removed are replaced by one of their
    // total length.
    auto without = [&events](std::size_t at, std::size_t end, bool keepTime) {
        std::vector<Event> fewer(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(at));
        std::chrono::microseconds time{};
        for (std::size_t e = at; e < end; ++e)
            if (const auto* a = std::get_if<Advance>(&events[e])) time += a->by;
        if (keepTime && time > std::chrono::microseconds::zero()) fewer.push_back(Advance{time});
        fewer.insert(fewer.end(), events.begin() + static_cast<std::ptrdiff_t>(end), events.end());
        return fewer;
    };
    // Large chunks go first to save replays: 20 events are tried in chunks of 10, 5, 2 and 1.
    for (std::size_t chunk = std::max<std::size_t>(1, events.size() / 2);
         replays < maxReplays && std::chrono::steady_clock::now() < giveUp; chunk /= 2) {
        for (std::size_t at = 0; at < events.size() && replays < maxReplays && std::chrono::steady_clock::now() < giveUp;) {
            const std::size_t end = std::min(events.size(), at + chunk);
            bool cut = false;
            // Dropping the time as well is tried first, as it leaves the shorter sequence.
            for (const bool keepTime : {false, true}) {
                ++replays;
                if (auto kept = failsAlike(without(at, end, keepTime), wanted)) {
                    events = std::move(*kept);
                    cut = true;
                    break;
                }
            }
            if (!cut) at += chunk;
        }
        // Halving 1 would give 0, and a chunk of 0 would never move on.
        if (chunk == 1) break;
    }
    return events;
}

std::string failureReport(const std::string& origin, const std::vector<std::string>& failure,
                          const std::vector<Event>& events) {
    std::ostringstream out;
    out << origin << " broke " << failure.size() << " rule(s):\n";
    for (const std::string& f : failure) out << "  " << f << "\n";
    // The result is replayed below because its messages can differ from the original ones even
    // under the same rule.
    const std::vector<Event> shortest = shrink(events);
    out << "Reproduction in " << shortest.size() << " events on the table driver (after `Table t;`):\n"
        << reproduction(shortest) << "which breaks:\n";
    for (const std::string& f : replay(shortest)) out << "  " << f << "\n";
    return out.str();
}

}  // namespace bingo::test
