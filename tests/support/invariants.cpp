// The rules are written from what the window must show, not from how the game does it:
// the line table, the call texts, the home places of the row and the initial colours are
// rebuilt here from their formulas, so a fault shared by the game and its tables shows.

#include "support/invariants.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "ui/number_text.h"
#include "ui/timings.h"

namespace bingo::test {
namespace {

using ui::Color;
using ui::Label;
namespace pal = ui::palette;

// checkClock ties seconds to the calls only below this value, so a clock that has reached the top
// of its 16-bit range breaks no rule there.
constexpr std::int16_t int16Max = 32767;
// Stands for no best time yet: checkBest wants the best-time labels hidden at this value, and
// checkView wants the view to hold none instead of the number.
constexpr std::int16_t noBestTime = 9999;
using ui::timings::secondsPerCall;

// The sizes are the game's own; the rules are restated here.
using ui::card::cards;
using ui::card::cells;
using ui::card::numbers;
// A number can be called once per game, so the count of numbers is also the highest possible count
// of calls.
constexpr int lastCall = numbers;
constexpr int headers = ui::FrmbingoControls::headerLabels;
constexpr int rowLabels = ui::FrmbingoControls::callLabels;
constexpr int shownCalls = ui::FrmbingoControls::callsShown;

// Gathers every broken rule of one look instead of stopping at the first, so the checks go on
// after a report and must stay within bounds on the bad values they have just reported.
class Report {
public:
    // The parts are streamed in order with nothing between them, so callers put the spaces and
    // quotes into their own strings. A bool prints as 0 or 1.
    template <class... Parts>
    void add(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        list.push_back(out.str());
    }
    std::vector<std::string> list;
};

// One space stands before the number whatever its length: 7 gives " 7" and 42 gives " 42". A
// negative number keeps its sign after the space.
std::string text(int n) {
    std::string caption = " ";
    caption += std::to_string(n);
    return caption;
}

// Whether a caption is the number text of n, without building the text.
bool shows(const std::string& caption, int n) {
    // Built once on the first call and kept, because every look compares the caption of each cell
    // on each card and would otherwise build a string each time.
    static const std::array<std::string, 100> texts = [] {
        std::array<std::string, 100> all;
        for (int k = 0; k < 100; ++k) all[static_cast<std::size_t>(k)] = text(k);
        return all;
    }();
    // Numbers outside the table do occur, such as a clock past 99 seconds, and take the slower way
    // of building the text.
    if (n < 0 || n >= 100) return caption == text(n);
    return caption == texts[static_cast<std::size_t>(n)];
}

// k is the 1-based card number while the names start without a suffix, so card 2 is Lblnum1.
// Nothing checks k, which must be 1 to 4.
const char* cellArray(int k) {
    static constexpr const char* names[] = {"Lblnum", "Lblnum1", "Lblnum2", "Lblnum3"};
    return names[k - 1];
}

// Carries a card and cell into Report::add and is turned into text only when a message is written:
// CellName{2, 5} prints "Lblnum1(5)".
struct CellName {
    int k, i;
};
std::ostream& operator<<(std::ostream& out, CellName c) { return out << cellArray(c.k) << '(' << c.i << ')'; }

// Colours by the role they play where they are looked for: roles that look alike are told
// apart by where they are painted.
struct Named {
    Color colour;
    const char* name;
};
// colourName returns the first entry that matches, so if two entries had the same colour the
// earlier name would be printed.
constexpr Named cellColours[] = {{pal::plainCell, "plainCell"},     {pal::markedCell, "markedCell"},
                                 {pal::lineCell, "lineCell"},       {pal::wrongCell, "wrongCell"},
                                 {pal::missedCell, "missedCell"},   {pal::layoutWhite, "layoutWhite"},
                                 {pal::windowBackground, "windowBackground"}};
constexpr Named headerColours[] = {{pal::plainHeader, "plainHeader"}, {pal::winningHeader, "winningHeader"}};
constexpr Named bannerColours[] = {{pal::hiddenBanner, "hiddenBanner"}, {pal::disqualifiedBanner, "disqualifiedBanner"}};

// Takes a table of whatever length, since N is deduced from the array, and falls back to the red,
// green and blue values for a colour the table does not have. The casts to int make the channels
// print as numbers even if their type is a character type.
template <std::size_t N>
std::string colourName(Color c, const Named (&names)[N]) {
    for (const Named& n : names)
        if (n.colour == c) return n.name;
    std::ostringstream out;
    out << "rgb(" << int(c.red()) << ',' << int(c.green()) << ',' << int(c.blue()) << ')';
    return out.str();
}

// The switch has no default, so a compiler can warn about an enumerator that is not handled; the
// question mark covers a value outside the enumeration.
const char* stateName(ui::CellState s) {
    switch (s) {
        case ui::CellState::NotMarked: return "not marked";
        case ui::CellState::Marked: return "marked";
        case ui::CellState::OnCompletedLine: return "on a completed line";
        case ui::CellState::Wrong: return "wrong";
        case ui::CellState::CalledButMissed: return "called but missed";
    }
    return "?";
}

const char* outcomeName(ui::CardOutcome o) {
    switch (o) {
        case ui::CardOutcome::Open: return "open";
        case ui::CardOutcome::Won: return "won";
        case ui::CardOutcome::Disqualified: return "disqualified";
    }
    return "?";
}

// What the game must hold of the cards at this moment, as the rules tell it.
struct Expected {
    // Indexed by card - 1, then cell. checkCellsInGame fills it from the marks and called flags;
    // while waiting it stays value-initialised, and checkView then holds the view to those zero
    // values.
    std::array<std::array<ui::CellState, cells>, cards> states{};
    std::array<ui::CardOutcome, cards> outcomes{};
    // Bit l stands for entry l of winningLines(), so the order of that list is part of what is
    // compared.
    std::array<ui::CompletedLines, cards> lines{};
};

using Line = std::array<int, 5>;
const std::vector<Line>& cardLines() { return winningLines(); }

// Colours and captions of the cells as the window opens.
Color initialColour(int k, int i) { return i == 0 && k <= 3 ? pal::layoutWhite : pal::windowBackground; }
// Cell 1 of card 2 opens with two spaces before its 2, where text(2) has one. This holds only
// until the first new game, after which the renewed captions apply.
std::string initialCaption(int k, int i) { return k == 2 && i == 1 ? "  2" : text(i + 1); }

// Label 0 stands at 840, label 1 at 2160, label 2 at 3480. A gap of 1320 is eleven moves of 120,
// the distance one glide step covers in checkTicker.
constexpr ui::Twips home(int j) { return 840 + 1320 * j; }

// Demands the same state of every label, so a row that is partly shown fails both for on = true
// and for on = false.
bool visibleAll(std::initializer_list<const Label*> labels, bool on) {
    return std::all_of(labels.begin(), labels.end(), [on](const Label* l) { return l->visible() == on; });
}

// --- rules that hold in every phase ---------------------------------------------------

void checkTimers(const Frmbingo& f, std::optional<Phase> phase, Report& r) {
    using namespace std::chrono_literals;
    // The entries hold references, so the window's own timers are read here and not copies. The
    // intervals are written out instead of taken from the game's timings, so a change there has to
    // be repeated here.
    const struct {
        const ui::Timer& timer;
        const char* name;
        std::chrono::milliseconds interval;
    } timers[] = {{f.Tmr1, "Tmr1", 2ms}, {f.Tmr2, "Tmr2", 1000ms}, {f.Tmr3, "Tmr3", 2ms}, {f.Tmr4, "Tmr4", 50ms}};
    for (const auto& t : timers)
        if (t.timer.interval() != t.interval)
            r.add("timers: ", t.name, " ticks every ", t.timer.interval().count(), " ms, not ", t.interval.count());
    // Equal flags mean both run or both stand still. This needs no phase, so it is checked even
    // when the buttons do not tell one.
    if (f.Tmr1.enabled() == f.Tmr3.enabled())
        r.add("timers: exactly one of Tmr1 and Tmr3 must run, but ", f.Tmr1.enabled() ? "both run" : "neither runs");
    // With no single visible button there is no phase to judge by, and the rules below would only
    // add misleading reports.
    if (!phase) return;
    const bool waiting = *phase == Phase::Waiting, playing = *phase == Phase::Playing;
    if (f.Tmr1.enabled() != waiting)
        r.add("timers: Tmr1 ", f.Tmr1.enabled() ? "runs" : "is stopped", " while ", phaseName(*phase));
    if (f.Tmr2.enabled() != playing)
        r.add("timers: Tmr2 ", f.Tmr2.enabled() ? "runs" : "is stopped", " while ", phaseName(*phase));
    // Tmr3 runs both while playing and after the end, so it is wrong exactly when its flag equals
    // waiting.
    if (f.Tmr3.enabled() == waiting)
        r.add("timers: Tmr3 ", f.Tmr3.enabled() ? "runs" : "is stopped", " while ", phaseName(*phase));
    // Only waiting forbids Tmr4. A glide may still be under way when a game ends, so a running
    // Tmr4 is accepted in the ended phase.
    if (f.Tmr4.enabled() && waiting) r.add("timers: Tmr4 glides the row while waiting");
}

void checkCards(const Frmbingo& f, Report& r) {
    for (int k = 1; k <= cards; ++k) {
        const Frmbingo::Array76& dealt = f.card(k);
        // Column c takes cells 15c to 15c + 14 and the numbers 15c + 1 to 15c + 15 in any order:
        // for c = 2, cells 30 to 44 hold 31 to 45.
        for (int c = 0; c < 5; ++c) {
            std::array<int, 15> seen{};
            for (int i = 15 * c; i < 15 * c + 15; ++i) {
                const int n = dealt[static_cast<std::size_t>(i)];
                // The range is tested first because the number then becomes an index into seen.
                // Fifteen cells in range without a repeat mean that each number of the column is
                // there once.
                if (n < 15 * c + 1 || n > 15 * c + 15)
                    r.add("cards: card", k, '(', i, ") holds ", n, ", outside its column ", 15 * c + 1, "-", 15 * c + 15);
                else if (seen[static_cast<std::size_t>(n - 15 * c - 1)]++)
                    r.add("cards: card", k, " holds ", n, " twice in column ", 15 * c + 1, "-", 15 * c + 15);
            }
        }
        // The cards and marks are indexed by cell from 0, so their spare slot is the last one and
        // must stay 0.
        if (dealt[numbers] != 0) r.add("cards: card", k, "(", numbers, ") is ", dealt[numbers], ", not 0");
        const Frmbingo::Array76& marks = f.marks(k);
        for (int i = 0; i <= numbers; ++i)
            if (marks[static_cast<std::size_t>(i)] != 0 && marks[static_cast<std::size_t>(i)] != 1)
                r.add("flags: marks", k, '(', i, ") is ", marks[static_cast<std::size_t>(i)]);
        if (marks[numbers] != 0) r.add("flags: marks", k, "(", numbers, ") is set");
    }
    // drawn is indexed by the called number itself, so here the spare slot is 0, not the last one.
    for (int n = 0; n <= numbers; ++n)
        if (f.drawn[static_cast<std::size_t>(n)] != 0 && f.drawn[static_cast<std::size_t>(n)] != 1)
            r.add("flags: drawn(", n, ") is ", f.drawn[static_cast<std::size_t>(n)]);
    if (f.drawn[0] != 0) r.add("flags: drawn(0) is set");
}

void checkClock(const Frmbingo& f, Report& r) {
    const int m = f.numbersgone;
    int called = 0;
    // Only a flag of exactly 1 counts, so another value is reported by checkCards and also leaves
    // this sum short of numbersgone.
    for (int n = 1; n <= numbers; ++n) called += f.drawn[static_cast<std::size_t>(n)] == 1;
    if (m < 0 || m > lastCall) r.add("count: numbersgone is ", m);
    if (m != called) r.add("count: numbersgone is ", m, " but ", called, " numbers are called");
    // A signed counter that runs past its top shows up as a negative value.
    if (f.seconds < 0) r.add("clock: seconds wrapped to ", f.seconds);
    if (f.drawtick < 0) r.add("clock: drawtick wrapped to ", f.drawtick);
    if (f.drawtick > f.seconds) r.add("clock: drawtick ", f.drawtick, " is past seconds ", f.seconds);
    // Call k comes on tick k times the seconds per call, so the clock is that many seconds
    // per call plus the ticks since.
    if (f.seconds < int16Max && f.seconds != secondsPerCall * m + f.drawtick)
        r.add("clock: ", f.seconds, " seconds with ", m, " calls and drawtick ", f.drawtick, " are out of step");
    // While numbers are left, reaching secondsPerCall must bring a call and start drawtick again,
    // so it rests below that value. After the last call nothing restarts it and it grows along
    // with seconds.
    if (m < lastCall && f.drawtick >= secondsPerCall) r.add("clock: drawtick ", f.drawtick, " with numbers left to call");
    // callnumber is held to its range before it indexes drawn. With no call made yet, callnumber
    // and calltext are not looked at.
    if (m >= 1 && f.callnumber >= 1 && f.callnumber <= numbers) {
        if (f.drawn[static_cast<std::size_t>(f.callnumber)] != 1)
            r.add("count: the last call ", f.callnumber, " is not flagged as called");
        if (f.calltext != callText(f.callnumber))
            r.add("count: calltext \"", f.calltext, "\" is not the text of call ", f.callnumber);
    } else if (m >= 1) {
        r.add("count: callnumber is ", f.callnumber, " after ", m, " calls");
    }
}

void checkBest(const Frmbingo& f, Report& r) {
    if (f.besttime < 0 || f.besttime > noBestTime) r.add("best: besttime is ", f.besttime);
    // Lblbest2 speaks for the row: the other two labels are compared with it, and the rules below
    // go by its visibility alone.
    const bool shown = f.Lblbest2.visible();
    if (!visibleAll({&f.Lblbest1, &f.Lblbest3}, shown)) r.add("best: the three best-time labels differ in visibility");
    if (shown != (f.besttime != noBestTime))
        r.add("best: the best time ", f.besttime, shown ? " is shown" : " is hidden");
    if (shown && !shows(f.Lblbest2.caption(), f.besttime))
        r.add("best: Lblbest2 shows \"", f.Lblbest2.caption(), "\" for ", f.besttime);
}

// --- rules of one phase ---------------------------------------------------------------

struct Cell {
    int k, i, number;
    bool marked, called;
    const Label& label;
};

// The window opens with colours and one caption that a new game does not bring back, so waiting
// has two right looks. renewed chooses between them and is set once a game has ended and the
// window returned to waiting.
void checkCellsWaiting(const Frmbingo& f, bool renewed, Report& r) {
    for (int k = 1; k <= cards; ++k) {
        const auto& row = f.cells(k);
        for (int i = 0; i < cells; ++i) {
            const Label& cell = row[i];
            // Only cell 1 of card 2 before the first renewal takes the second branch; every other
            // cell must show its position plus one, so cell 0 shows " 1".
            const bool plain = renewed || k != 2 || i != 1 ? shows(cell.caption(), i + 1) : cell.caption() == "  2";
            if (!plain)
                r.add("cells: ", CellName{k, i}, " shows \"", cell.caption(), "\" while waiting, not \"",
                      renewed ? text(i + 1) : initialCaption(k, i), '"');
            const Color colour = renewed ? pal::plainCell : initialColour(k, i);
            if (cell.backColor() != colour)
                r.add("cells: ", CellName{k, i}, " is ", colourName(cell.backColor(), cellColours), " while waiting, not ",
                      colourName(colour, cellColours));
        }
    }
    for (int h = 0; h < headers; ++h)
        if (f.Lblbingo[h].backColor() != pal::plainHeader)
            r.add("headers: Lblbingo(", h, ") is ", colourName(f.Lblbingo[h].backColor(), headerColours), " while waiting");
    // Each card has six labels in Lblkehys and the banner is the last of them: index 5 for card 1,
    // 11 for card 2. It is hidden through its text colour, so the colour is what gets checked.
    for (int k = 1; k <= cards; ++k)
        if (f.Lblkehys[6 * k - 1].foreColor() != pal::hiddenBanner)
            r.add("banners: the banner of card ", k, " has ", colourName(f.Lblkehys[6 * k - 1].foreColor(), bannerColours),
                  " text while waiting");
}

// Playing and ended: the cells show the cards, and their colours follow from the marks,
// the called flags and how the game ended.
void checkCellsInGame(const Frmbingo& f, Phase phase, bool renewed, Expected& held, Report& r) {
    // Works in passes that build on each other: marks are first sorted into right and wrong, then
    // lines are sought among the right ones, which tells the won card, and only then can each
    // cell's colour and each card's outcome be judged.
    const bool playing = phase == Phase::Playing;
    std::array<std::array<bool, cells>, cards> wrong{}, marked{};
    int wrongCount = 0;
    std::array<bool, cards> hasWrong{};
    for (int k = 1; k <= cards; ++k) {
        const Frmbingo::Array76 &dealt = f.card(k), &marks = f.marks(k);
        for (int i = 0; i < cells; ++i) {
            const int n = dealt[static_cast<std::size_t>(i)];
            const bool isMarked = marks[static_cast<std::size_t>(i)] == 1;
            // checkCards reports a number out of range but does not stop the look, so n is tested
            // again before it indexes drawn.
            const bool called = n >= 1 && n <= numbers && f.drawn[static_cast<std::size_t>(n)] == 1;
            marked[k - 1][i] = isMarked;
            if (isMarked && !called) {
                wrong[k - 1][i] = true;
                hasWrong[k - 1] = true;
                ++wrongCount;
            }
        }
    }

    // Lines complete by the player's right marks; at most one card may have any.
    std::array<std::array<bool, cells>, cards> onLine{};
    // Filled for every card with a line, but handed on in held only for the card that won.
    std::array<ui::CompletedLines, cards> completed{};
    int winningCard = 0, cardsWithLines = 0;
    for (int k = 1; k <= cards; ++k) {
        bool any = false;
        for (std::size_t l = 0; l < cardLines().size(); ++l) {
            const Line& line = cardLines()[l];
            // Five marks are not enough: a line with one uncalled number among them does not
            // count. That is why throughWrong is asked as well.
            const bool complete = std::all_of(line.begin(), line.end(), [&](int c) { return marked[k - 1][c]; });
            const bool throughWrong = std::any_of(line.begin(), line.end(), [&](int c) { return wrong[k - 1][c]; });
            if (!complete || throughWrong) continue;
            any = true;
            completed[static_cast<std::size_t>(k - 1)].set(l);
            for (int c : line) onLine[k - 1][c] = true;
        }
        if (any) {
            // Keeps the last card that has a line. More than one is reported below, so the choice
            // matters only for a game that is broken already.
            winningCard = k;
            ++cardsWithLines;
        }
    }
    if (playing && cardsWithLines > 0) r.add("lines: card ", winningCard, " has a complete line while playing");
    if (cardsWithLines > 1) r.add("lines: ", cardsWithLines, " cards have complete lines");
    if (playing && wrongCount > 0) r.add("marks: ", wrongCount, " uncalled numbers are marked while playing");
    // Marking an uncalled number ends the game, so a second such mark could only come from a click
    // taken after the end.
    if (wrongCount > 1) r.add("marks: ", wrongCount, " uncalled numbers are marked, more than the one that ends a game");
    if (wrongCount > 0 && cardsWithLines > 0) r.add("ends: a game both won and disqualified");
    // Cards count from 1, so 0 means no card and no comparison k == won below can match it. A
    // wrong mark rules out a win on every card, not only on its own.
    const int won = playing || wrongCount > 0 ? 0 : winningCard;

    for (int k = 1; k <= cards; ++k) {
        const auto& row = f.cells(k);
        const Frmbingo::Array76& dealt = f.card(k);
        for (int i = 0; i < cells; ++i) {
            const Label& cell = row[i];
            const int n = dealt[static_cast<std::size_t>(i)];
            if (!shows(cell.caption(), n))
                r.add("cells: ", CellName{k, i}, " shows \"", cell.caption(), "\", not its card's number ", n);
            const bool called = n >= 1 && n <= numbers && f.drawn[static_cast<std::size_t>(n)] == 1;
            // An unmarked cell keeps the colour it had while waiting, which before the first
            // renewal differs from cell to cell.
            const Color base = renewed ? pal::plainCell : initialColour(k, i);
            // The state table of a cell: unmarked, marked, in a complete line, wrong; and
            // at the end of a game the called numbers left unmarked are missed.
            ui::CellState state = ui::CellState::NotMarked;
            Color expected = base;
            if (marked[k - 1][i]) {
                // Wrong is asked before the line, so it takes precedence. A marked cell counts as
                // on a line only on the won card; elsewhere it stays merely marked.
                state = wrong[k - 1][i]                  ? ui::CellState::Wrong
                        : onLine[k - 1][i] && k == won ? ui::CellState::OnCompletedLine
                                                         : ui::CellState::Marked;
                // The colour follows from the state just chosen, so the state given to checkView
                // and the colour demanded of the window cannot drift apart.
                expected = state == ui::CellState::Wrong             ? pal::wrongCell
                           : state == ui::CellState::OnCompletedLine ? pal::lineCell
                                                                     : pal::markedCell;
            } else if (!playing && called) {
                // Applies only after the end. During play a called but unmarked number must keep
                // its base colour, so the card gives no hint of it.
                state = ui::CellState::CalledButMissed;
                expected = pal::missedCell;
            }
            held.states[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i)] = state;
            if (cell.backColor() != expected)
                r.add("cells: ", CellName{k, i}, " (", n, marked[k - 1][i] ? ", marked" : ", unmarked",
                      called ? ", called" : ", not called", ") is ", colourName(cell.backColor(), cellColours),
                      " while ", phaseName(phase), ", not ", colourName(expected, cellColours));
        }
    }

    for (int k = 1; k <= cards; ++k) {
        const auto card = static_cast<std::size_t>(k - 1);
        const bool disqualified = !playing && hasWrong[card];
        // Open is also the outcome of every card in a game that was quit, and of the cards that
        // neither won nor hold the wrong mark.
        held.outcomes[card] = k == won ? ui::CardOutcome::Won : disqualified ? ui::CardOutcome::Disqualified : ui::CardOutcome::Open;
        if (k == won) held.lines[card] = completed[card];
        const Color header = k == won ? pal::winningHeader : pal::plainHeader;
        // Each card owns five header labels in a row: card 2 has 5 to 9. All five must change
        // together.
        for (int c = 0; c < 5; ++c)
            if (f.Lblbingo[5 * (k - 1) + c].backColor() != header)
                r.add("headers: Lblbingo(", 5 * (k - 1) + c, ") is ",
                      colourName(f.Lblbingo[5 * (k - 1) + c].backColor(), headerColours), ", not ",
                      colourName(header, headerColours));
        const Color banner = disqualified ? pal::disqualifiedBanner : pal::hiddenBanner;
        if (f.Lblkehys[6 * k - 1].foreColor() != banner)
            r.add("banners: the banner of card ", k, " has ", colourName(f.Lblkehys[6 * k - 1].foreColor(), bannerColours),
                  " text, not ", colourName(banner, bannerColours));
    }
    if (f.winner != won) r.add("ends: winner is ", f.winner, " but the won card is ", won);
    // A win must leave the best time at or below its own length: after a win in 120 seconds, 121
    // is wrong, while 90 from an earlier game is right.
    if (won && f.besttime > f.seconds) r.add("best: a win in ", f.seconds, " seconds left the best time at ", f.besttime);
}

// A slip here tends to hit whole cards at once, so the cells are counted and only the first is
// named, instead of one message for each.
void checkCellsEnabled(const Frmbingo& f, Phase phase, Report& r) {
    const bool on = phase == Phase::Playing;
    int wrong = 0, first = -1;
    for (int k = 1; k <= cards; ++k) {
        const auto& row = f.cells(k);
        for (int i = 0; i < cells; ++i) {
            const Label& cell = row[i];
            if (cell.enabled() != on || !cell.visible() || cell.foreColor() != pal::cellText) {
                // Packs card and cell into one number that the report takes apart again: card 2,
                // cell 17 becomes 217. This works because a cell index stays below 100.
                if (first < 0) first = 100 * k + i;
                ++wrong;
            }
        }
    }
    if (wrong)
        r.add("cells: ", wrong, " cells, first ", CellName{first / 100, first % 100}, ", are not ",
              on ? "enabled" : "disabled", " and visible in window text while ", phaseName(phase));
}

void checkStatusRows(const Frmbingo& f, Phase phase, Report& r) {
    // The time and count rows stay on show after the end and disappear only when the window goes
    // back to waiting.
    const bool inGame = phase != Phase::Waiting;
    if (!visibleAll({&f.Lbltime1, &f.Lbltime2, &f.Lbltime3}, inGame))
        r.add("time: the time row is ", inGame ? "hidden" : "shown", " while ", phaseName(phase));
    if (inGame && !shows(f.Lbltime2.caption(), f.seconds))
        r.add("time: Lbltime2 shows \"", f.Lbltime2.caption(), "\" after ", f.seconds, " seconds");
    // The count row waits for the first call, so a game quit before it must end with the row still
    // hidden.
    const bool counted = inGame && f.numbersgone >= 1;
    if (!visibleAll({&f.Lblnumbers1, &f.Lblnumbers2}, counted))
        r.add("count: the count row is ", counted ? "hidden" : "shown", " with ", f.numbersgone, " calls while ",
              phaseName(phase));
    // Asks whether the label is visible, not whether it should be, so a row shown at the wrong
    // moment has its number checked too.
    if (f.Lblnumbers2.visible() && !shows(f.Lblnumbers2.caption(), f.numbersgone))
        r.add("count: Lblnumbers2 shows \"", f.Lblnumbers2.caption(), "\" after ", f.numbersgone, " calls");
}

// The row of calls, by the table of what it shows after call m, during and after a glide:
// with N calls on show at rest, calls 1 to N fill it; from call N + 1 on, each glides.
void checkTicker(const Frmbingo& f, Phase phase, const std::vector<std::int16_t>& calls, Report& r) {
    constexpr int N = shownCalls;
    const auto& row = f.Lblarv;
    // Label 0 is hidden during a glide instead of moved, so its place is fixed in every phase.
    if (row[0].left() != home(0)) r.add("ticker: Lblarv(0) left its place for ", row[0].left());
    if (phase == Phase::Waiting) {
        for (int j = 0; j < rowLabels; ++j)
            if (row[j].visible()) r.add("ticker: Lblarv(", j, ") is shown while waiting");
        return;
    }
    const int m = f.numbersgone;
    const bool gliding = f.Tmr4.enabled();
    // Until the row is full, a new call takes the next free label and nothing has to move.
    if (gliding && m <= N) r.add("ticker: the row glides after only ", m, " calls");

    // Which labels show, where they stand, and which call each holds (label j shows call first + j).
    int shownFrom = 0, shownTo = std::min(m, N) - 1, first = 1, step = 0;
    // If N were 5, then after call 7 at rest first is 3 and labels 0 to 4 hold calls 3 to 7.
    // During the glide first is 2 and labels 1 to 5 hold the same calls, each one place further
    // right.
    if (m > N) {
        first = m - N + 1;
        shownTo = N - 1;
        if (gliding) {
            shownFrom = 1;
            shownTo = N;
            first = m - N;
            // Label 1 measures the glide for the whole row: standing at 1920 it has moved 2160 -
            // 1920 = 240, which is step 2, and every other moving label must then be 240 left of
            // its home as well.
            const int moved = home(1) - row[1].left();
            step = moved / 120;
            // A shift that is no multiple of 120, goes to the right, or reaches the full number of
            // steps while Tmr4 still runs is refused. The step then falls back to 0, so the
            // remaining labels are measured from their homes.
            if (moved % 120 != 0 || step < 0 || step >= ui::timings::glideSteps) {
                r.add("ticker: Lblarv(1) stands at ", row[1].left(), ", off the glide's steps");
                step = 0;
            }
        }
    }
    std::vector<std::string> shown;
    for (int j = 0; j < rowLabels; ++j) {
        const Label& label = row[j];
        const bool on = j >= shownFrom && j <= shownTo;
        if (label.visible() != on)
            r.add("ticker: Lblarv(", j, ") is ", label.visible() ? "shown" : "hidden", " after ", m, " calls",
                  gliding ? " during a glide" : "");
        // Hidden labels are held to their place as well, since this comes before the skip below.
        // At rest step is 0, so every label must be back at its home for the next glide to start
        // from.
        const ui::Twips place = j == 0 ? home(0) : home(j) - 120 * step;
        if (label.left() != place)
            r.add("ticker: Lblarv(", j, ") stands at ", label.left(), ", not ", place, " after ", m, " calls",
                  gliding ? " during a glide" : "");
        if (!on) continue;
        const int call = first + j;  // 1-based number of the call this label shows
        // 0 stands for a call that is not known, either because no look fell between it and the
        // next one or because the history is too short. The caption is then judged only by the
        // rules below.
        const std::int16_t number = call >= 1 && call <= static_cast<int>(calls.size()) ? calls[call - 1] : 0;
        if (number != 0 && label.caption() != callText(number))
            r.add("ticker: Lblarv(", j, ") shows \"", label.caption(), "\", not call ", call, " \"", callText(number), '"');
        // The number text begins after the three characters of a prefix such as "B -". The min
        // keeps the start within a shorter caption, where substr would throw.
        const std::int16_t n = ui::numericValue(std::string_view(label.caption()).substr(std::min<std::size_t>(3, label.caption().size())));
        // Building the text again from the number also catches a wrong letter: "B - 20" yields 20,
        // whose text is "I - 20".
        if (n < 1 || n > numbers || label.caption() != callText(n) || f.drawn[static_cast<std::size_t>(n)] != 1)
            r.add("ticker: Lblarv(", j, ") shows \"", label.caption(), "\", which is not a call of this game");
        if (std::find(shown.begin(), shown.end(), label.caption()) != shown.end())
            r.add("ticker: \"", label.caption(), "\" shows twice in the row");
        shown.push_back(label.caption());
    }
    // While the row fills, call m sits on label m - 1. Once it is full, the newest call is on
    // label N during a glide and on N - 1 at rest.
    if (m >= 1 && !gliding && m <= N && row[m - 1].caption() != f.calltext)
        r.add("ticker: the newest label does not show the latest call \"", f.calltext, '"');
    if (m > N && row[gliding ? N : N - 1].caption() != f.calltext)
        r.add("ticker: the newest label does not show the latest call \"", f.calltext, '"');
}

// The controls the rules index by the game's sizes are there in those numbers, or the
// rules are not checked at all.
bool checkSizes(const Frmbingo& f, Report& r) {
    // Guards the indexing in the other checks. Every mismatch is reported before the answer is
    // given, and on false check() leaves out everything that indexes these arrays.
    struct Size { const char* what; int has, named; const char* size; };
    const Size sizes[] = {
        {"Lblnum", f.Lblnum.size(), cells, "ui::card::cells"},
        {"Lblnum1", f.Lblnum1.size(), cells, "ui::card::cells"},
        {"Lblnum2", f.Lblnum2.size(), cells, "ui::card::cells"},
        {"Lblnum3", f.Lblnum3.size(), cells, "ui::card::cells"},
        {"Lblbingo", f.Lblbingo.size(), headers, "FrmbingoControls::headerLabels"},
        {"Lblkehys", f.Lblkehys.size(), ui::FrmbingoControls::frameLabels, "FrmbingoControls::frameLabels"},
        {"Lblarv", f.Lblarv.size(), rowLabels, "FrmbingoControls::callLabels"},
    };
    bool whole = true;
    for (const Size& s : sizes)
        if (s.has != s.named) {
            r.add("sizes: ", s.what, " has ", s.has, " labels, not the ", s.named, " of ", s.size);
            whole = false;
        }
    return whole;
}

// The game's view against what the window shows and what the rules say it holds.
void checkView(const Frmbingo& f, Phase phase, const Expected& held, const std::vector<std::int16_t>& calls,
               bool bestLowered, Report& r) {
    const ui::GameView& v = f.view();
    if (v.phase() != phase) r.add("view: the phase is ", phaseName(v.phase()), " while ", phaseName(phase));
    for (int k = 1; k <= cards; ++k) {
        const auto card = static_cast<std::size_t>(k - 1);
        for (int i = 0; i < cells; ++i) {
            // The number is read back from the caption, so the view is compared with what the
            // window shows and not with the dealt array behind it.
            const int shown = ui::numericValue(f.cells(k)[i].caption());
            // The search from number back to cell is tried only when the number agrees; otherwise
            // one fault would be reported twice.
            if (v.number(k, i) != shown)
                r.add("view: card ", k, " cell ", i, " holds ", v.number(k, i), ", shown ", shown);
            else if (v.cellShowing(k, shown) != i)
                r.add("view: card ", k, " finds ", shown, " at cell ", v.cellShowing(k, shown), ", not ", i);
            const ui::CellState want = held.states[card][static_cast<std::size_t>(i)];
            if (v.cellState(k, i) != want)
                r.add("view: ", CellName{k, i}, " is held ", stateName(v.cellState(k, i)), ", not ", stateName(want));
            if (v.marked(k, i) != (f.marks(k)[static_cast<std::size_t>(i)] == 1))
                r.add("view: ", CellName{k, i}, v.marked(k, i) ? " is" : " is not", " held marked");
        }
        if (v.outcome(k) != held.outcomes[card])
            r.add("view: card ", k, " is held ", outcomeName(v.outcome(k)), ", not ", outcomeName(held.outcomes[card]));
        if (v.completedLines(k) != held.lines[card])
            r.add("view: card ", k, " holds the completed lines ", v.completedLines(k).to_string(), ", not ",
                  held.lines[card].to_string());
    }
    // The form of equal that takes both ends also fails when the two lists differ in length, so an
    // extra or absent line is noticed.
    if (!std::equal(v.lines().begin(), v.lines().end(), cardLines().begin(), cardLines().end(),
                    [](const auto& a, const Line& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }))
        r.add("view: the lines are not the columns, rows and diagonals of the sub-cards in their order");

    const std::span<const std::int16_t> held_calls = v.calls();
    // checkClock already reports a count out of range; the clamp makes this rule compare with the
    // nearest possible number of calls.
    if (static_cast<int>(held_calls.size()) != std::clamp<int>(f.numbersgone, 0, lastCall))
        r.add("view: ", held_calls.size(), " calls are held after ", f.numbersgone);
    for (std::size_t c = 0; c < held_calls.size(); ++c) {
        const int n = held_calls[c];
        // The order of the tests matters: the range protects the index into drawn, the followed
        // calls are compared only where they are known, and the search for a repeat looks at
        // earlier calls only, so a pair is reported once, at its second place.
        if (n < 1 || n > numbers || f.drawn[static_cast<std::size_t>(n)] != 1)
            r.add("view: call ", c + 1, " is held as ", n, ", which is not called");
        else if (c < calls.size() && calls[c] != 0 && calls[c] != n)
            r.add("view: call ", c + 1, " is held as ", n, ", not ", calls[c]);
        else if (std::find(held_calls.begin(), held_calls.begin() + static_cast<std::ptrdiff_t>(c), n) !=
                 held_calls.begin() + static_cast<std::ptrdiff_t>(c))
            r.add("view: ", n, " is held as called twice");
    }
    if (v.seconds() != f.seconds) r.add("view: ", v.seconds(), " seconds are held, not ", f.seconds);
    const std::optional<int> heldBest = v.bestTime();
    const int best = heldBest ? *heldBest : noBestTime;  // none is held as none
    // The second half refuses a view that holds 9999 as if it were a time, which would otherwise
    // pass as equal to besttime.
    if (best != f.besttime || (heldBest && *heldBest == noBestTime))
        r.add("view: the best time is held as ", heldBest ? std::to_string(*heldBest) : "none", " with besttime ", f.besttime);
    if (v.newBestTime() != bestLowered)
        r.add("view: the best time is held as ", v.newBestTime() ? "" : "not ", "lowered by this game");
}

}  // namespace

// Each letter covers fifteen numbers: 15 gives (15 - 1) / 15 = 0 and "B - 15", while 16 gives 1
// and "I - 16". A number out of range gives a text such as "no call 0", which equals no real
// call's caption.
std::string callText(int n) {
    static constexpr const char* prefixes[] = {"B -", "I -", "N -", "G -", "O -"};
    if (n < 1 || n > numbers) return "no call" + text(n);
    return prefixes[(n - 1) / 15] + text(n);
}

// The columns, rows and diagonals of the three sub-cards, in that order.
const std::vector<std::array<int, 5>>& winningLines() {
    // Built on the first call and then shared by reference. The order counts, because the bits of
    // the completed lines and the view's own list are matched by position.
    static const std::vector<std::array<int, 5>> lines = [] {
        std::vector<std::array<int, 5>> all;
        // Fifteen lines of five neighbouring cells, since cells run down a column: column 1 of
        // sub-card 2 is cells 25 to 29.
        for (int c = 0; c < 5; ++c)
            for (int s = 0; s < 3; ++s) {
                std::array<int, 5> l{};
                for (int rr = 0; rr < 5; ++rr) l[rr] = 15 * c + 5 * s + rr;
                all.push_back(l);
            }
        // Fifteen rows, each taking one cell from every column at a distance of 15: row 7 is cells
        // 7, 22, 37, 52 and 67.
        for (int r = 0; r < 15; ++r) {
            std::array<int, 5> l{};
            for (int c = 0; c < 5; ++c) l[c] = 15 * c + r;
            all.push_back(l);
        }
        // Six diagonals, two for each sub-card. For s = 1, down is 5, 21, 37, 53, 69 and up is 65,
        // 51, 37, 23, 9; they cross in cell 37. Together with the columns and rows this makes 36
        // lines.
        for (int s = 0; s < 3; ++s) {
            std::array<int, 5> down{}, up{};
            for (int c = 0; c < 5; ++c) {
                down[c] = 15 * c + 5 * s + c;
                up[c] = 15 * (4 - c) + 5 * s + c;
            }
            all.push_back(down);
            all.push_back(up);
        }
        return all;
    }();
    return lines;
}


// A mark stays until the next game: within one, no cell goes back to not marked, and a
// cell that is wrong, on a line or missed stays so.
void InvariantChecker::followMarks(const Frmbingo& form, Phase phase, std::optional<Phase> before, bool restarted,
                                   std::vector<std::string>& broken) {
    // States are compared only when both looks fell within a game and no new one began between
    // them. If the earlier phase was unclear, nothing is compared.
    const bool sameGame = !restarted && phase != Phase::Waiting && before && *before != Phase::Waiting;
    for (int k = 1; k <= cards; ++k)
        for (int i = 0; i < cells; ++i) {
            ui::CellState& was = states_[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i)];
            const ui::CellState now = form.view().cellState(k, i);
            // A plain mark is not final, because it may still become part of a completed line when
            // the game is won.
            const bool final = was == ui::CellState::Wrong || was == ui::CellState::OnCompletedLine ||
                               was == ui::CellState::CalledButMissed;
            if (sameGame && was != now && (now == ui::CellState::NotMarked || final)) {
                std::ostringstream out;
                out << "marks: " << CellName{k, i} << " went from " << stateName(was) << " to " << stateName(now)
                    << " within a game";
                broken.push_back(out.str());
            }
            // Stored even after a report or outside a game, so one change is reported once and the
            // next game starts from the state seen last.
            was = now;
        }
}

void InvariantChecker::followCalls(const Frmbingo& form, bool restarted) {
    if (restarted) calls_.clear();
    const auto m = static_cast<std::size_t>(std::clamp<int>(form.numbersgone, 0, lastCall));
    // A count that went back is reported by check(); the history is cut here so that later calls
    // land in their right places again.
    if (m < calls_.size()) calls_.resize(m);
    if (m > calls_.size()) {
        // With 3 calls known and numbersgone at 5, this adds a 0 for call 4, and callnumber then
        // becomes call 5. Since m is larger than the size, the resize never drops a known call.
        calls_.resize(m - 1, 0);  // calls made between two looks are not known
        calls_.push_back(form.callnumber);
    }
}

// Judges one look at the window by itself and against the look before, kept in last_. The history
// (calls, renewal, lowered best time) is brought up to date before the rules that read it, and
// last_ is replaced at the very end, so the comparisons still see the earlier look.
std::vector<std::string> InvariantChecker::check(const Frmbingo& form) {
    Report r;
    // Empty unless exactly one of the three buttons is visible. The rules that need no phase are
    // still checked then.
    const std::optional<Phase> phase = phaseOf(form);
    if (!phase)
        r.add("buttons: ", form.Cmdstart.visible() + form.Cmdquit.visible() + form.Cmdnew.visible(),
              " buttons are visible, not one (Start ", form.Cmdstart.visible(), ", Quit ", form.Cmdquit.visible(),
              ", New game ", form.Cmdnew.visible(), ')');

    // What happened since the last look, as far as the phases tell.
    const std::optional<Phase> before = last_ ? last_->phase : std::optional<Phase>(Phase::Waiting);
    // The first look takes waiting as the phase before it, so a table first seen in play counts as
    // a fresh start. An empty phase equals neither side and so never counts as one.
    const bool restarted = before == Phase::Waiting && phase == Phase::Playing;
    // Stays set for the life of the checker, because the opening colours and caption do not return
    // after a renewal.
    if (before == Phase::Ended && phase == Phase::Waiting) renewed_ = true;
    // The phases go round one way: waiting, playing, ended, waiting. Staying in a phase is fine;
    // the start is excused through restarted, and the other two steps are named here.
    if (last_ && before && phase && *before != *phase && !restarted &&
        !(*before == Phase::Playing && *phase == Phase::Ended) && !(*before == Phase::Ended && *phase == Phase::Waiting))
        r.add("phases: ", phaseName(*before), " went straight to ", phaseName(*phase));
    followCalls(form, restarted);

    // Cleared at a start before the comparison below, so it tells about the current game only.
    // Once set, it holds through the end and the following wait.
    if (restarted) bestLowered_ = false;
    if (last_ && form.besttime < last_->besttime) bestLowered_ = true;

    // Leaves before last_ is replaced, so the next look is compared with the last one whose sizes
    // were right. The move is written out because a member of a local object is not moved by
    // itself on return.
    if (!checkSizes(form, r)) return std::move(r.list);
    checkTimers(form, phase, r);
    checkCards(form, r);
    checkClock(form, r);
    checkBest(form, r);
    if (phase) {
        // Only checkCellsInGame writes to it; while waiting checkView gets it untouched, as a
        // table without marks, outcomes or lines.
        Expected held;
        checkCellsEnabled(form, *phase, r);
        if (*phase == Phase::Waiting)
            checkCellsWaiting(form, renewed_, r);
        else
            checkCellsInGame(form, *phase, renewed_, held, r);
        checkStatusRows(form, *phase, r);
        checkTicker(form, *phase, calls_, r);
        checkView(form, *phase, held, calls_, bestLowered_, r);
        // Runs after the rules of the single look and only with a known phase, so an unclear look
        // leaves the remembered states as they were.
        followMarks(form, *phase, before, restarted, r.list);
    }

    if (last_) {
        const Seen& was = *last_;
        // The best time outlives the games, so this is compared across a restart too, unlike the
        // clock and the count.
        if (form.besttime > was.besttime) r.add("best: the best time rose from ", was.besttime, " to ", form.besttime);
        // A new best can only be the length of the game just won, and seconds still holds that
        // length, since it stands still after the end.
        if (form.besttime < was.besttime && form.besttime != form.seconds)
            r.add("best: the best time fell to ", form.besttime, " after a game of ", form.seconds, " seconds");
        // A start sets the clock and the count back, so going backwards is a fault only when no
        // new game began since the last look.
        if (!restarted) {
            if (form.seconds < was.seconds) r.add("clock: seconds went back from ", was.seconds, " to ", form.seconds);
            // Judged by the phase of the earlier look: the clock may still move between a look
            // during play and one after the end, but not once the earlier look was outside play.
            if (was.phase != Phase::Playing && form.seconds != was.seconds)
                r.add("clock: seconds moved from ", was.seconds, " to ", form.seconds, " while no game ran");
            if (form.numbersgone < was.numbersgone)
                r.add("count: numbersgone went back from ", was.numbersgone, " to ", form.numbersgone);
            // drawtick starts again only with a call, so a smaller value needs a changed
            // numbersgone beside it.
            if (form.drawtick < was.drawtick && form.numbersgone == was.numbersgone)
                r.add("clock: drawtick went back from ", was.drawtick, " to ", form.drawtick, " without a call");
        }
    }
    last_ = Seen{phase, form.seconds, form.drawtick, form.besttime, form.numbersgone};
    return std::move(r.list);
}

}  // namespace bingo::test
