// The phases of a game as the window shows them, the three buttons that move between
// them, the reveal of missed numbers and the best-time rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/table.h"

namespace bingo::test {
namespace {

using namespace ui::palette;

// --- reaching each phase ---------------------------------------------------------------

void waitAfterLoad(Table& t) { t.advance(3s); }

// Number 40 is called and left unmarked, so the phases built on this have one cell per card to
// reveal as missed: four in all.
void playOneCall(Table& t) {
    t.advance(1s);
    t.press(t.form.Cmdstart);
    t.callNext(40);
    t.advance(2s);
}

// The mark on card 1 and the three cells that Quit reveals on the other cards give New game
// something to clear. The row then expects 300 plain cells and none marked or missed.
void waitAfterNewGame(Table& t) {
    playOneCall(t);
    t.click(1, t.cellShowing(1, 40));
    t.press(t.form.Cmdquit);
    t.press(t.form.Cmdnew);
    t.advance(1s);
}

void quitAfterOneCall(Table& t) {
    playOneCall(t);
    t.press(t.form.Cmdquit);
}

// Five calls touch 20 cells on the four cards. The five on card 3 are marked and complete the
// line; the same numbers stay unmarked on the other three cards, hence the row's 5 on the line and
// 15 missed.
void winOnCard3(Table& t) {
    t.advance(1s);
    t.press(t.form.Cmdstart);
    t.callAndMark(3, {30, 31, 32, 33, 34});  // column N of the top sub-card
}

// The wrong mark ends the game and reveals 40 on all four cards, the disqualified one included, so
// the row expects 4 missed cells beside the 1 wrong.
void disqualifyOnCard2(Table& t) {
    playOneCall(t);
    t.click(2, 20);  // an I number: not called
}

// Unlike the other two waiting rows, this one follows a win, and its best-time labels must stay
// visible through New game.
void waitAfterAWin(Table& t) {
    winOnCard3(t);
    t.press(t.form.Cmdnew);
}

// One state of the game: how to reach it from a freshly loaded table, and what must then be seen.
// The rows name their fields in declaration order, which designated initializers require, so a new
// field belongs at the same place in both.
struct PhaseRow {
    const char* name;
    void (*reach)(Table&);
    Phase phase;
    // Tmr1 runs while the game waits, Tmr2 while it is played, and Tmr3 from Start until New game,
    // through the ended phase too.
    bool tmr1, tmr2, tmr3;
    // With plainOrder, cell i shows i + 1; without it, the number that form.card() holds for that
    // cell.
    bool cellsEnabled, plainOrder;
    int plain, missed, onLine, wrong;  // cells of that background, on all four cards
    int callsShown;
    bool timeShown, countShown, bestShown;
    int wonCard, disqualifiedCard;  // or 0 for none
};
// googletest finds this overload by the argument's namespace and names the row in its messages,
// instead of dumping the bytes of the struct.
void PrintTo(const PhaseRow& row, std::ostream* out) { *out << row.name; }

// Plain cells: cell 0 of cards 1-3 opens in the layout's white, a plain cell's; New game
// whitens all 300.
const PhaseRow phaseTable[] = {
    {.name = "WaitingAfterLoad", .reach = waitAfterLoad, .phase = Phase::Waiting,
     .tmr1 = true, .tmr2 = false, .tmr3 = false, .cellsEnabled = false, .plainOrder = true,
     .plain = 3, .missed = 0, .onLine = 0, .wrong = 0, .callsShown = 0,
     .timeShown = false, .countShown = false, .bestShown = false, .wonCard = 0, .disqualifiedCard = 0},
    {.name = "WaitingAfterNewGame", .reach = waitAfterNewGame, .phase = Phase::Waiting,
     .tmr1 = true, .tmr2 = false, .tmr3 = false, .cellsEnabled = false, .plainOrder = true,
     .plain = 300, .missed = 0, .onLine = 0, .wrong = 0, .callsShown = 0,
     .timeShown = false, .countShown = false, .bestShown = false, .wonCard = 0, .disqualifiedCard = 0},
    {.name = "WaitingAfterAWin", .reach = waitAfterAWin, .phase = Phase::Waiting,
     .tmr1 = true, .tmr2 = false, .tmr3 = false, .cellsEnabled = false, .plainOrder = true,
     .plain = 300, .missed = 0, .onLine = 0, .wrong = 0, .callsShown = 0,
     .timeShown = false, .countShown = false, .bestShown = true, .wonCard = 0, .disqualifiedCard = 0},
    {.name = "Playing", .reach = playOneCall, .phase = Phase::Playing,
     .tmr1 = false, .tmr2 = true, .tmr3 = true, .cellsEnabled = true, .plainOrder = false,
     .plain = 3, .missed = 0, .onLine = 0, .wrong = 0, .callsShown = 1,
     .timeShown = true, .countShown = true, .bestShown = false, .wonCard = 0, .disqualifiedCard = 0},
    {.name = "EndedByQuit", .reach = quitAfterOneCall, .phase = Phase::Ended,
     .tmr1 = false, .tmr2 = false, .tmr3 = true, .cellsEnabled = false, .plainOrder = false,
     .plain = 3, .missed = 4, .onLine = 0, .wrong = 0, .callsShown = 1,
     .timeShown = true, .countShown = true, .bestShown = false, .wonCard = 0, .disqualifiedCard = 0},
    {.name = "EndedByAWin", .reach = winOnCard3, .phase = Phase::Ended,
     .tmr1 = false, .tmr2 = false, .tmr3 = true, .cellsEnabled = false, .plainOrder = false,
     .plain = 3, .missed = 15, .onLine = 5, .wrong = 0, .callsShown = 5,
     .timeShown = true, .countShown = true, .bestShown = true, .wonCard = 3, .disqualifiedCard = 0},
    {.name = "EndedByAWrongMark", .reach = disqualifyOnCard2, .phase = Phase::Ended,
     .tmr1 = false, .tmr2 = false, .tmr3 = true, .cellsEnabled = false, .plainOrder = false,
     .plain = 3, .missed = 4, .onLine = 0, .wrong = 1, .callsShown = 1,
     .timeShown = true, .countShown = true, .bestShown = false, .wonCard = 0, .disqualifiedCard = 2},
};

// The fixture is itself the table that a row's function drives, so each row starts from a table of
// its own.
class Phases : public TableTest, public testing::WithParamInterface<PhaseRow> {};

TEST_P(Phases, ShowAndRunWhatTheirRowSays) {
    const PhaseRow& row = GetParam();
    row.reach(*this);

    // phase() has no value unless a single button is shown, so this also fails when two buttons or
    // none are visible. The next line holds the form's own view to the same answer.
    EXPECT_EQ(phase(), row.phase);
    EXPECT_EQ(form.view().phase(), row.phase);
    EXPECT_EQ(form.Tmr1.enabled(), row.tmr1);
    EXPECT_EQ(form.Tmr2.enabled(), row.tmr2);
    EXPECT_EQ(form.Tmr3.enabled(), row.tmr3);
    // Expected off in all the rows, so it has no column in PhaseRow.
    EXPECT_FALSE(form.Tmr4.enabled());

    EXPECT_EQ(enabledCells(), row.cellsEnabled ? 300 : 0);
    for (int k = 1; k <= 4; ++k)
        for (int i = 0; i < 75; ++i) {
            // Cell 30 must show 31 in plain order. The assertion is fatal, so a wrong layout stops
            // the test at its first bad cell instead of reporting up to 300.
            const int expected = row.plainOrder ? i + 1 : form.card(k)[static_cast<std::size_t>(i)];
            ASSERT_EQ(numberAt(k, i), expected) << "card " << k << ", cell " << i;
        }
    EXPECT_EQ(cellsColored(plainCell).size(), static_cast<std::size_t>(row.plain));
    EXPECT_EQ(cellsColored(missedCell).size(), static_cast<std::size_t>(row.missed));
    EXPECT_EQ(cellsColored(lineCell).size(), static_cast<std::size_t>(row.onLine));
    EXPECT_EQ(cellsColored(wrongCell).size(), static_cast<std::size_t>(row.wrong));
    // No row leaves a cell in the marked colour: the winning marks on card 3 have turned to the
    // line's colour, and New game has cleared the mark on card 1.
    EXPECT_EQ(cellsColored(markedCell).size(), 0u);
    // The same states as the game holds them, whatever colour the layout opened a cell in.
    const std::map<ui::CellState, int> states = {
        {ui::CellState::NotMarked, 300 - row.missed - row.onLine - row.wrong}, {ui::CellState::CalledButMissed, row.missed},
        {ui::CellState::OnCompletedLine, row.onLine}, {ui::CellState::Wrong, row.wrong}};
    // The four counts add up to 300. After the win they are 280 not marked, 15 missed, 5 on the
    // line and 0 wrong, although just 3 cells have the plain colour.
    for (const auto& [state, count] : states) EXPECT_EQ(cellsInState(state), count) << static_cast<int>(state);

    EXPECT_EQ(rowShown().size(), static_cast<std::size_t>(row.callsShown));
    for (const ui::Label* l : {&form.Lbltime1, &form.Lbltime2, &form.Lbltime3}) EXPECT_EQ(l->visible(), row.timeShown);
    for (const ui::Label* l : {&form.Lblnumbers1, &form.Lblnumbers2}) EXPECT_EQ(l->visible(), row.countShown);
    for (const ui::Label* l : {&form.Lblbest1, &form.Lblbest2, &form.Lblbest3}) EXPECT_EQ(l->visible(), row.bestShown);

    // Five headers belong to each card: headers 10 to 14 give h / 5 + 1 = 3. The result starts at
    // 1, so a wonCard of 0 matches no header.
    for (int h = 0; h < 20; ++h)
        EXPECT_EQ(form.Lblbingo[h].backColor(), h / 5 + 1 == row.wonCard ? winningHeader : plainHeader) << "header " << h;
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(form.banner(k).foreColor(), k == row.disqualifiedCard ? disqualifiedBanner : hiddenBanner) << "card " << k;
        // Cards count from 1, so a 0 in the row matches none of them and leaves all four open.
        const ui::CardOutcome outcome = k == row.wonCard            ? ui::CardOutcome::Won
                                        : k == row.disqualifiedCard ? ui::CardOutcome::Disqualified
                                                                    : ui::CardOutcome::Open;
        EXPECT_EQ(form.view().outcome(k), outcome) << "card " << k;
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, Phases, testing::ValuesIn(phaseTable), [](const auto& info) { return info.param.name; });

// --- one button, one 2 ms timer ----------------------------------------------------------

using Flow = TableTest;

// The steps form one continuous session: each starts in the state the one before it left, so
// moving or removing one changes what the later ones test.
TEST_F(Flow, OneButtonAndOneFastTimerAtEveryStep) {
    // The empty first step has the state right after loading checked as well. Quit comes 100 ms
    // into a glide, and the next step lets a second pass, so the rule is checked both during the
    // glide and after it.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"load", [] {}},
        {"wait", [&] { advance(2500ms); }},
        {"start", [&] { press(form.Cmdstart); }},
        {"the first call that glides", [&] { callUntil(ui::FrmbingoControls::firstGlidingCall); }},
        {"quit during the glide", [&] { advance(100ms); press(form.Cmdquit); }},
        {"glide ends", [&] { advance(1s); }},
        {"new game", [&] { press(form.Cmdnew); }},
        {"start at once", [&] { press(form.Cmdstart); }},
        {"win", [&] { callAndMark(4, {60, 61, 62, 63, 64}); }},
        {"after the win", [&] { advance(3s); }},
        {"new game", [&] { press(form.Cmdnew); }},
        {"start", [&] { advance(7ms); press(form.Cmdstart); }},
        {"wrong mark", [&] { callNext(); click(1, uncalledCell(1)); }},
        {"new game", [&] { press(form.Cmdnew); }},
        {"wait", [&] { advance(1s); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        EXPECT_TRUE(phase().has_value()) << "no single button after " << name;
        // Comparing the two flags for inequality demands that exactly one timer runs; both on and
        // both off fail alike.
        EXPECT_NE(form.Tmr1.enabled(), form.Tmr3.enabled()) << "after " << name;
    }
}

// Presses each button in a phase that hides it and expects the phase to stay: Quit and New game
// while waiting, Start and New game while playing, Start once ended.
TEST_F(Flow, ButtonsReactOnlyWhenShown) {
    press(form.Cmdquit);
    press(form.Cmdnew);
    EXPECT_EQ(phase(), Phase::Waiting);
    press(form.Cmdstart);
    press(form.Cmdstart);
    press(form.Cmdnew);
    EXPECT_EQ(phase(), Phase::Playing);
    press(form.Cmdquit);
    press(form.Cmdstart);
    EXPECT_EQ(phase(), Phase::Ended);
}

// --- Quit and the reveal ---------------------------------------------------------------------

TEST_F(Flow, QuitBeforeAnyCallRevealsNothing) {
    press(form.Cmdstart);
    // The last second before the first call is due, the latest moment at which a quit can still
    // find nothing called.
    runClockTo(secondsPerCall - 1);
    press(form.Cmdquit);
    EXPECT_TRUE(cellsColored(missedCell).empty());
    EXPECT_FALSE(form.Lblnumbers1.visible());
    EXPECT_FALSE(form.Lblnumbers2.visible());
    EXPECT_TRUE(rowShown().empty());
    EXPECT_EQ(form.Lbltime2.caption(), ui::numberText(secondsPerCall - 1));
}

TEST_F(Flow, QuitRevealsTheMissedNumbersOfEveryCard) {
    press(form.Cmdstart);
    for (int n : {5, 40, 70}) callNext(n);
    // The cell is looked up by its number, because a dealt card does not show its numbers in plain
    // order.
    const int marked = cellShowing(2, 40);
    click(2, marked);
    runClockTo(4 * secondsPerCall - 1);  // a second before the next call
    press(form.Cmdquit);

    // Three calls on four cards make 12 cells; the one marked on card 2 is left out, so 11 must be
    // revealed.
    std::vector<std::pair<int, int>> missed;
    for (int k = 1; k <= 4; ++k)
        for (int n : {5, 40, 70})
            if (!(k == 2 && n == 40)) missed.emplace_back(k, cellShowing(k, n));
    // The vectors are compared position by position, so the expected pairs are put in order of
    // card, then cell.
    std::sort(missed.begin(), missed.end());
    EXPECT_EQ(cellsColored(missedCell), missed);
    // The reveal must leave a correctly marked cell in its marked colour.
    EXPECT_EQ(colorAt(2, marked), markedCell);
    EXPECT_EQ(form.Lbltime2.caption(), ui::numberText(4 * secondsPerCall - 1));
}

// The last game ended a second before its next call: the next one still counts a whole
// call interval of its own.
TEST_F(Flow, StartAfterNewGameCountsFromZeroAgain) {
    press(form.Cmdstart);
    runClockTo(3 * secondsPerCall - 1);
    press(form.Cmdquit);
    press(form.Cmdnew);
    // Time spent waiting must not reach the game's clock, which has to read 0 right after Start.
    advance(5s);
    press(form.Cmdstart);
    EXPECT_EQ(form.Lbltime2.caption(), " 0");
    EXPECT_TRUE(form.Lbltime2.visible());
    // The two checks enclose the first call: none a second before the full interval, one when it
    // is reached. A remainder kept from the last game would bring the call forward and fail the
    // first check.
    runClockTo(secondsPerCall - 1);
    EXPECT_EQ(form.numbersgone, 0);
    runClockTo(secondsPerCall);
    EXPECT_EQ(form.numbersgone, 1);
}

// --- the best time -------------------------------------------------------------------------

// Wins with column B of the top sub-card of card 1 when the clock shows `second` (at least
// five call intervals).
void winAt(Table& t, int second) {
    // The table must be waiting for Start. Four cells are marked as they are called, but the fifth
    // is called and left, so the moment of the click on it decides the winning time.
    t.press(t.form.Cmdstart);
    t.callAndMark(1, {0, 1, 2, 3});
    t.callNext(t.numberAt(1, 4));
    t.runClockTo(second);
    // Forgets the damage so far, so that what the surface holds afterwards comes from the winning
    // click; the repaint check in BestTime relies on this.
    t.form.surface.clear();
    t.click(1, 4);
    ASSERT_EQ(t.phase(), Phase::Ended);
    ASSERT_EQ(t.form.seconds, second);
}

// The expectations describe the state after the last of the wins; one table plays them all, so the
// best time carries over from game to game.
struct BestTimeCase {
    const char* name;
    std::vector<int> wins;  // the winning times of successive games
    int best;
    bool shown;  // the best-time labels, Lblbest2 showing the best time
    bool lastWinRepaintsBest;
};
void PrintTo(const BestTimeCase& c, std::ostream* out) { *out << c.name; }

class BestTime : public TableTest, public testing::WithParamInterface<BestTimeCase> {};

TEST_P(BestTime, IsReplacedOnlyByAStrictlyLowerTime) {
    const BestTimeCase& c = GetParam();
    for (std::size_t g = 0; g < c.wins.size(); ++g) {
        // A loaded table already waits for Start; later games must first leave the ended phase.
        if (g > 0) press(form.Cmdnew);
        winAt(*this, c.wins[g]);
    }
    EXPECT_EQ(form.besttime, c.best);
    const ui::Label* labels[] = {&form.Lblbest1, &form.Lblbest2, &form.Lblbest3};
    for (const ui::Label* l : labels) EXPECT_EQ(l->visible(), c.shown);
    if (c.shown) {
        EXPECT_EQ(form.Lblbest2.caption(), ui::numberText(c.best));
    }
    // A repaint counts when a damaged rectangle equals a label's own rectangle exactly. winAt
    // cleared the surface before its click, so just the last win is judged.
    bool repainted = false;
    for (const ui::Rect& r : form.surface.damaged())
        for (const ui::Label* l : labels) repainted = repainted || r == l->rect();
    EXPECT_EQ(repainted, c.lastWinRepaintsBest);
}

constexpr int fiveCalls = 5 * secondsPerCall;  // the earliest win

// A second win at fiveCalls + 10 equals the first and repaints nothing, while fiveCalls + 9
// replaces it. At the upper end 9998 is still taken as a best time, but 9999 and 10000 both leave
// besttime at 9999 with its labels hidden.
INSTANTIATE_TEST_SUITE_P(
    Wins, BestTime,
    testing::Values(BestTimeCase{"FirstWin", {fiveCalls + 7}, fiveCalls + 7, true, true},
                    BestTimeCase{"EqualTimeKeepsIt", {fiveCalls + 10, fiveCalls + 10}, fiveCalls + 10, true, false},
                    BestTimeCase{"OneSecondFasterReplacesIt", {fiveCalls + 10, fiveCalls + 9}, fiveCalls + 9, true, true},
                    BestTimeCase{"SlowerKeepsIt", {fiveCalls + 10, fiveCalls + 22}, fiveCalls + 10, true, false},
                    BestTimeCase{"FirstWinJustUnderTheMark", {9998}, 9998, true, true},
                    BestTimeCase{"FirstWinAtTheMarkShowsNone", {9999}, 9999, false, false},
                    BestTimeCase{"FirstWinPastTheMarkShowsNone", {10000}, 9999, false, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bingo::test
