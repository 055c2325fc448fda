// The window's controls in their initial state, as tables: the formulas for the repeated
// controls, the exceptions to them, the one-off labels, buttons and timers, the stacking.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/layout.h"
#include "ui/version.h"

namespace ui {
namespace {

using namespace palette;
using namespace std::chrono_literals;

// Compares a newly built FrmbingoControls with expected values worked out in the tests themselves,
// in twips. Repeated controls are checked by formulas that turn an array index into card, column,
// row or role, with the odd ones patched in before the comparison; single controls are checked
// from tables of cases. Most label checks go through expectLook, which holds one label against a
// Look. The later tests cover what the controls do together: tab order, timers, the stacking of
// labels and lines, and which label a click reaches where several overlap.
constexpr Font standard{};

// Gives the control array notation used in failure traces: name("Lblnum", 37) is "Lblnum(37)".
std::string name(const char* array, int index) { return std::string(array) + "(" + std::to_string(index) + ")"; }

// The expected appearance of one label, filled by position in the tables below, so the order of
// the fields matters. An empty font stands for a label that has none set.
struct Look {
    std::string caption;
    Rect rect;
    Color back, fore;
    Border border;
    Align align;
    std::optional<Font> font;
    bool visible;
};

// Uses EXPECT rather than ASSERT, so one run reports each property that differs; the trace adds
// the control's name, without which a failure inside a loop could not be placed.
void expectLook(const Label& l, const Look& want, const std::string& who) {
    SCOPED_TRACE(who);
    EXPECT_EQ(l.caption(), want.caption);
    EXPECT_EQ(l.rect(), want.rect);
    EXPECT_EQ(l.backColor(), want.back);
    EXPECT_EQ(l.foreColor(), want.fore);
    EXPECT_EQ(l.border(), want.border);
    EXPECT_EQ(l.alignment(), want.align);
    EXPECT_EQ(l.font(), want.font);
    EXPECT_EQ(l.visible(), want.visible);
    EXPECT_TRUE(l.enabled());  // only Load disables anything
}

// GoogleTest builds a new fixture for each test, so each starts from an untouched initial layout.
struct Layout : ::testing::Test {
    FrmbingoControls form;
};

TEST_F(Layout, CellsFollowTheirFormulaWithTheirExceptions) {
    const char* arrays[] = {"Lblnum", "Lblnum1", "Lblnum2", "Lblnum3"};
    for (int k = 1; k <= card::cards; ++k) {
        // Cards stand side by side, 3480 twips from one left edge to the next, so card 4 is
        // shifted by 10440.
        const Twips x0 = 3480 * (k - 1);
        ASSERT_EQ(form.cells(k).size(), card::cells);
        for (int i = 0; i < card::cells; ++i) {
            // Indexes run down a column of 15 before moving right, and each column passes through
            // three sub-cards of five rows. Cell 37 gives c = 2, s = 1, rr = 2, the centre of the
            // middle sub-card; on card 1 it lies at left 1800, top 4560 and reads " 38".
            const int c = i / 15, s = (i % 15) / 5, rr = i % 5;
            std::string caption = " ";
            caption += std::to_string(15 * c + 5 * s + rr + 1);
            // The one cell with two leading spaces: the second of card 2. Load must still read it
            // as 2, which the Load tests check.
            if (k == 2 && i == 1) caption = "  2";
            // The first cell of cards 1 to 3 has the layout's own white; card 4's first cell has
            // the window background like the rest.
            const Color back = i == 0 && k != 4 ? layoutWhite : windowBackground;
            // Cells are 495 by 375 but only 480 and 360 apart, so neighbours overlap by 15 twips.
            // That overlap is why stacking matters for clicks and painting.
            expectLook(form.cells(k)[i],
                       {caption, {840 + x0 + 480 * c, 1680 + 2160 * s + 360 * rr, 495, 375}, back, windowText,
                        Border::FixedSingle, Align::Center, standard, true},
                       name(arrays[k - 1], i));
        }
    }
}

// Checks the cell formula against edges written out as plain numbers, so that a mistake shared by
// the formula and the layout would still show.
TEST_F(Layout, CellBlocksSpanTheirSubCards) {
    struct Case { int k, s; Twips left, top, right, bottom; };
    const Case cases[] = {
        {1, 0, 840, 1680, 3255, 3495},
        {2, 1, 4320, 3840, 6735, 5655},
        {4, 2, 11280, 6000, 13695, 7815},  // its right edge is the ticker row's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        // Cell 5s is the top left of sub-card s, and cell 64 + 5s its bottom right: column 4
        // starts at 60, and 4 more is the last row. For card 1, sub-card 0, cell 64 starts at 2760
        // and 3120, so it ends at 3255 and 3495.
        const Rect topLeft = form.cells(c.k)[5 * c.s].rect(), bottomRight = form.cells(c.k)[64 + 5 * c.s].rect();
        // Comparing the four edges as one vector prints them together when any differs.
        EXPECT_EQ(std::vector<Twips>({topLeft.left, topLeft.top, bottomRight.right(), bottomRight.bottom()}),
                  std::vector<Twips>({c.left, c.top, c.right, c.bottom}));
    }
}

TEST_F(Layout, HeadersReadBingoWithTheirQuirks) {
    ASSERT_EQ(form.Lblbingo.size(), FrmbingoControls::headerLabels);
    for (int n = 0; n < FrmbingoControls::headerLabels; ++n) {
        // Five header labels for each card: n = 8 is card 2, c = 3, the letter G.
        const int k = n / 5 + 1, c = n % 5;
        std::string caption = std::string(" ") + "BINGO"[c];
        if (n == 6 || n == 11) caption = "  I";
        if (n == 8) caption = "G";
        // Headers end at 1320 + 375 = 1695, 15 twips below the top of the first cell row, so which
        // of the two is in front depends on the stacking. Label 4, card 1's O, alone has the
        // layout's own black.
        expectLook(form.Lblbingo[n],
                   {caption, {840 + 3480 * (k - 1) + 480 * c, 1320, 495, 375}, plainHeader, n == 4 ? layoutBlack : buttonText,
                    Border::None, Align::Center, standard, true},
                   name("Lblbingo", n));
    }
}

TEST_F(Layout, FrameBarsAndBannersOfEachCard) {
    // Card 1's six frame parts in index order: a bar under each of the three sub-cards, the left
    // side, the right side, and the banner across the top. Other cards repeat them shifted by
    // 3480.
    const Rect roles[6] = {{840, 3480, 2415, 375}, {840, 5640, 2415, 375}, {840, 7800, 2415, 375},
                           {480, 1320, 375, 6855}, {3240, 1320, 375, 6855}, {480, 960, 3135, 375}};
    // Card 1's lowest bar and left side, and card 2's lowest bar. The white banners of cards 1 and
    // 2 are handled apart, in the banner branch.
    const std::set<int> whiteBars = {2, 3, 8};
    ASSERT_EQ(form.Lblkehys.size(), FrmbingoControls::frameLabels);
    for (int n = 0; n < FrmbingoControls::frameLabels; ++n) {
        const int k = n / 6 + 1, role = n % 6;
        Rect r = roles[role];
        r.left += 3480 * (k - 1);
        // The sixth part carries text and so gets the full comparison; its text still has the
        // disqualified colour here, before Load hides it.
        if (role == 5)
            expectLook(form.Lblkehys[n],
                       {"D I S Q U A L I F I E D", r, k <= 2 ? layoutWhite : windowBackground, disqualifiedBanner, Border::None,
                        Align::Center, standard, true},
                       name("Lblkehys", n));
        else {
            // The bars have neither text nor font, so text colour and alignment are not compared.
            SCOPED_TRACE(name("Lblkehys", n));
            const Label& bar = form.Lblkehys[n];
            EXPECT_EQ(bar.caption(), "");
            EXPECT_EQ(bar.rect(), r);
            EXPECT_EQ(bar.backColor(), whiteBars.count(n) ? layoutWhite : windowBackground);
            EXPECT_EQ(bar.border(), Border::None);
            EXPECT_EQ(bar.font(), std::nullopt);
            EXPECT_TRUE(bar.visible());
        }
    }
    // Compares addresses: banner(k) must be the very label in the array, at 5, 11, 17 and 23, not
    // an equal copy.
    for (int k = 1; k <= card::cards; ++k) EXPECT_EQ(&form.banner(k), &form.Lblkehys[6 * k - 1]);
}

TEST_F(Layout, OutlinesInIndexOrderFromTheirUpperOrLeftEnd) {
    // Built by appending in index order, so the order of the loops is itself part of what is
    // tested: for each card six upright lines, then the horizontal ones from the top down.
    std::vector<Line> want;
    for (int k = 1; k <= card::cards; ++k) {
        const Twips x0 = 3480 * (k - 1);
        for (int s = 0; s < 3; ++s)
            for (Twips x : {840, 3240}) want.push_back({x + x0, 1680 + 2160 * s, x + x0, 3480 + 2160 * s});
        // The heights are the top and bottom edges of the three sub-cards. Only card 1 has a line
        // at 1680, so it has 12 lines and the others 11: 12 + 3 * 11 = 45.
        for (Twips y : {1680, 3480, 3840, 5640, 6000, 7800})
            if (k == 1 || y != 1680) want.push_back({840 + x0, y, 3240 + x0, y});
    }
    ASSERT_EQ(form.Line1.size(), FrmbingoControls::lineCount);
    // Checks the expected list too, since the loop below indexes it up to lineCount.
    ASSERT_EQ(want.size(), static_cast<std::size_t>(FrmbingoControls::lineCount));
    for (int n = 0; n < FrmbingoControls::lineCount; ++n) {
        SCOPED_TRACE(name("Line1", n));
        const Line& l = form.Line1[n];
        const Line& w = want[static_cast<std::size_t>(n)];
        // Endpoints are compared in their stored direction, so a line drawn from its lower or
        // right end would fail although it looks the same.
        EXPECT_EQ(std::vector<Twips>({l.x1, l.y1, l.x2, l.y2}), std::vector<Twips>({w.x1, w.y1, w.x2, w.y2}));
        EXPECT_EQ(l.color, windowText);
    }
    // The listed boundaries of the index ranges.
    EXPECT_EQ(form.Line1[6].y1, 1680);   // card 1's top edge
    EXPECT_EQ(form.Line1[11].y1, 7800);  // card 1's last
    EXPECT_EQ(form.Line1[12].x1, 4320);  // card 2 starts with its left edge
    EXPECT_EQ(form.Line1[18].y1, 3480);  // and has no top edge
    // Card 3's run starts at 12 + 11 = 23, with x = 840 + 2 * 3480 = 7800; card 4's starts 11
    // later, at 34.
    EXPECT_EQ(form.Line1[23].x1, 7800);
    EXPECT_EQ(form.Line1[29].y1, 3480);
    EXPECT_EQ(form.Line1[34].x1, 11280);
    EXPECT_EQ(form.Line1[44].y1, 7800);
}

// Before any call the row already has its places and colours, with the same caption in each label,
// and is hidden.
TEST_F(Layout, TickerRowIsHiddenPaleYellow) {
    ASSERT_EQ(form.Lblarv.size(), FrmbingoControls::callLabels);
    for (int j = 0; j < FrmbingoControls::callLabels; ++j)
        expectLook(form.Lblarv[j],
                   {" B-11", {840 + 1320 * j, 8280, 975, 375}, callGround, callText, Border::FixedSingle, Align::Center,
                    standard, false},
                   name("Lblarv", j));
    // The tenth label starts at 840 + 9 * 1320 = 12720, and 975 more makes 13695.
    EXPECT_EQ(form.Lblarv[FrmbingoControls::callLabels - 1].rect().right(), 13695) << "the row ends with card 4's cells";
}

TEST_F(Layout, StatusLabelsTitleAndNotices) {
    constexpr Font title{FontFace::ArialBlack, 3600, 900, true};
    constexpr Font notice{FontFace::ArialBlack, 1425, 900, true};
    constexpr Font version{FontFace::ArialRoundedMTBold, 1200, 400, true};
    struct Case { const Label* label; const char* name; Look look; };
    // The title's top of -120 puts its upper part outside the window, and its right end reaches
    // under the version label. The version caption is built from ui::version, so a new version
    // needs no change here. The time, best and count labels start hidden.
    const Case cases[] = {
        {&form.Lblots, "Lblots", {"ORVEL BINGO", {4080, -120, 6375, 975}, table, buttonText, Border::None, Align::Center, title, true}},
        {&form.Lblver, "Lblver", {std::string("Ver ") + ui::version, {9720, 480, 1815, 255}, table, buttonText, Border::None, Align::Left, version, true}},
        {&form.Lbltime1, "Lbltime1", {"Time:", {5760, 8760, 855, 375}, table, buttonText, Border::None, Align::Right, standard, false}},
        {&form.Lbltime2, "Lbltime2", {" 0", {6720, 8760, 735, 375}, table, buttonText, Border::None, Align::Right, standard, false}},
        {&form.Lbltime3, "Lbltime3", {"seconds", {7560, 8760, 1215, 375}, table, buttonText, Border::None, Align::Left, standard, false}},
        {&form.Lblbest1, "Lblbest1", {"Best:", {5760, 9240, 855, 375}, table, buttonText, Border::None, Align::Right, standard, false}},
        {&form.Lblbest2, "Lblbest2", {" 9999", {6720, 9240, 735, 375}, table, bestTimeText, Border::None, Align::Right, standard, false}},
        {&form.Lblbest3, "Lblbest3", {"seconds", {7560, 9240, 1215, 375}, table, buttonText, Border::None, Align::Left, standard, false}},
        {&form.Lblnumbers2, "Lblnumbers2", {" 0", {11280, 8760, 615, 375}, table, buttonText, Border::None, Align::Right, standard, false}},
        {&form.Lblnumbers1, "Lblnumbers1", {"numbers gone", {12000, 8760, 2055, 375}, table, buttonText, Border::None, Align::Left, standard, false}},
    };
    for (const Case& c : cases) expectLook(*c.label, c.look, c.name);

    // The notice and the credit are ours to word; everything else about them is fixed.
    for (const Label* l : {&form.Lblcopy, &form.Lblwritten}) {
        // Takes the caption from the label itself, so the comparison of captions cannot fail here;
        // the only demand on the wording is that it is not empty.
        Look look{l->caption(), {}, table, buttonText, Border::None, Align::Left, notice, true};
        look.rect = l == &form.Lblcopy ? Rect{120, 9240, 2175, 495} : Rect{10680, 9240, 3855, 495};
        EXPECT_FALSE(l->caption().empty());
        expectLook(*l, look, l->caption());
    }
    // The label ends at 10680 + 3855 = 14535, 15 twips beyond the window's client width. The
    // overhang is part of the layout and is kept.
    EXPECT_EQ(form.Lblwritten.rect().right() - FrmbingoControls::clientWidth, 15);
}

TEST_F(Layout, ButtonsCaptionsPlacesFacesAndTabOrder) {
    struct Case { const Button* button; const char* caption; char key; Rect rect; Color face; int tab; bool visible; };
    const Case cases[] = {
        {&form.Cmdstart, "&Start", 's', {480, 8400, 13575, 495}, startFace, 1, true},
        {&form.Cmdnew, "&New game", 'n', {2400, 9240, 1575, 495}, newGameFace, 2, false},
        {&form.Cmdquit, "&Quit", 'q', {13200, 120, 855, 375}, quitFace, 3, false},
    };
    // Collected in the order of the table, which is also rising tab index, for comparison with the
    // form's own list.
    std::vector<const Button*> tabOrder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.button->caption(), c.caption);
        // The access key is the letter after the ampersand, in lower case: "&New game" gives 'n'.
        EXPECT_EQ(c.button->accessKey(), c.key);
        EXPECT_EQ(c.button->rect(), c.rect);
        EXPECT_EQ(c.button->face(), c.face);
        EXPECT_EQ(c.button->tabIndex(), c.tab);
        EXPECT_EQ(c.button->visible(), c.visible);
        tabOrder.push_back(c.button);
    }
    // as_const selects the const overload, whose pointers to const can be compared with tabOrder.
    EXPECT_EQ(std::as_const(form).buttons(), tabOrder);
    // Start spans the four frames; Quit ends flush with card 4's frame.
    EXPECT_EQ(form.Cmdstart.rect().right(), form.Lblkehys[22].rect().right());
    // Label 22 is the right side bar of card 4, ending at 3240 + 10440 + 375 = 14055; 480 + 13575
    // and 13200 + 855 give the same.
    EXPECT_EQ(form.Cmdquit.rect().right(), form.Lblkehys[22].rect().right());
}

// Only Tmr1 is enabled in the initial layout; the others have their intervals set but stand still.
// The effect column is compared as well, so a timer moved between Visible and Invisible fails
// here.
TEST_F(Layout, TimersIntervalsAndWhoRunsAtLoad) {
    struct Case { const Timer* timer; const char* name; std::chrono::milliseconds interval; bool enabled; TickEffect effect; };
    const Case cases[] = {
        {&form.Tmr1, "Tmr1", 2ms, true, TickEffect::Invisible},
        {&form.Tmr2, "Tmr2", 1000ms, false, TickEffect::Visible},
        {&form.Tmr3, "Tmr3", 2ms, false, TickEffect::Invisible},
        {&form.Tmr4, "Tmr4", 50ms, false, TickEffect::Visible},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.timer->interval(), c.interval);
        EXPECT_EQ(c.timer->enabled(), c.enabled);
        EXPECT_EQ(c.timer->effect(), c.effect);
    }
    EXPECT_EQ(form.Tmr1.nextTick(), 2ms);  // its grid starts when the window is made
}

// The stacking from the frontmost down, as the list of ranges it is.
std::vector<Drawable> frontToBack(FrmbingoControls& f) {
    std::vector<Drawable> order;
    // Appends the addresses of a run of one array from the higher index to the lower, both ends
    // included, since a higher index lies in front within a run.
    auto down = [&order](auto& array, int from, int to) {
        for (int n = from; n >= to; --n) order.push_back(&array[n]);
    };
    for (const Label* l : {&f.Lblver, &f.Lblnumbers2, &f.Lblnumbers1, &f.Lblbest3, &f.Lblbest2, &f.Lblbest1,
                           &f.Lbltime3, &f.Lbltime2, &f.Lbltime1})
        order.push_back(l);
    down(f.Lblarv, FrmbingoControls::callLabels - 1, 0);
    // Lines of cards 2 to 4 come in front of every card's cells, while card 1's lines, 11 to 0,
    // come further back, between the first two cells of card 3's array.
    down(f.Line1, 44, 12);
    down(f.Lblkehys, 23, 18);
    down(f.Lblnum3, 74, 2);
    down(f.Lblkehys, 17, 12);
    down(f.Lblnum2, 74, 2);
    // The first two cells of cards 4 and 3 fall out of their arrays' runs and lie further back.
    // Joining the split runs would change the order.
    down(f.Lblnum3, 1, 0);
    down(f.Lblnum2, 1, 1);
    down(f.Line1, 11, 0);
    down(f.Lblnum2, 0, 0);
    // Headers of cards 3 and 4 lie behind their cells, as card 2's do below; card 1's headers are
    // in front of its cells.
    down(f.Lblbingo, 19, 10);
    for (const Label* l : {&f.Lblwritten, &f.Lblcopy, &f.Lblots}) order.push_back(l);
    down(f.Lblkehys, 11, 6);
    down(f.Lblnum1, 74, 0);
    down(f.Lblbingo, 9, 5);
    down(f.Lblkehys, 5, 0);
    down(f.Lblbingo, 4, 0);
    down(f.Lblnum, 74, 0);
    return order;
}

TEST_F(Layout, StackingIsTheListedOrderOfEveryLabelAndLine) {
    // The list above is written from the front, but paintOrder starts with what is painted first,
    // at the back, so it is reversed before comparing.
    std::vector<Drawable> backToFront = frontToBack(form);
    std::reverse(backToFront.begin(), backToFront.end());
    constexpr int painted = FrmbingoControls::labelCount + FrmbingoControls::lineCount;
    ASSERT_EQ(form.paintOrder().size(), static_cast<std::size_t>(painted));
    ASSERT_EQ(backToFront.size(), static_cast<std::size_t>(painted));
    // This form of mismatch takes no end for the second range, so the size assertions above must
    // come first. Comparing the iterators' distance with the full count names the first wrong
    // place instead of printing hundreds of entries.
    const auto diff = std::mismatch(backToFront.begin(), backToFront.end(), form.paintOrder().begin());
    EXPECT_EQ(diff.first - backToFront.begin(), painted) << "first place out of order, from the back";

    // Each label and line once, as many as the window has.
    std::set<const void*> labels, lines;
    for (const Drawable& d : form.paintOrder()) {
        // Sets of addresses drop duplicates, so a control listed twice leaves its set short of the
        // expected count.
        if (auto* const* l = std::get_if<const Label*>(&d)) labels.insert(*l);
        else lines.insert(std::get<const Line*>(d));
    }
    EXPECT_EQ(labels.size(), static_cast<std::size_t>(FrmbingoControls::labelCount));
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(FrmbingoControls::lineCount));
    // Buttons are not in the paint order and are counted from their own list.
    EXPECT_EQ(form.buttons().size(), static_cast<std::size_t>(FrmbingoControls::buttonCount));
}

// Most points lie in the 15-twip strips where two labels overlap, so the answer depends on
// stacking alone. At x = 1325, column 0 still reaches to 1335 and column 1 has begun at 1320; cell
// 15 wins over cell 0. Hidden labels must let the click through, giving null when nothing else is
// there.
TEST_F(Layout, ClicksGoToTheTopmostVisibleLabel) {
    struct Case { Twips x, y; const Label* want; const char* what; };
    const Case cases[] = {
        {9800, 600, &form.Lblver, "version over the title"},
        {900, 1685, &form.Lblbingo[0], "card 1: header over its first row"},
        {4400, 1685, &form.Lblnum1[0], "card 2: first row over its header"},
        {11360, 1685, &form.Lblnum3[0], "card 4: first row over its header"},
        {1325, 1800, &form.Lblnum[15], "two columns' overlap: the higher index"},
        {900, 3485, &form.Lblkehys[0], "frame bar over the last row of sub-card 0"},
        {850, 3485, &form.Lblkehys[3], "side bar over the frame bar"},
        {500, 1330, &form.Lblkehys[5], "banner over the side bar"},
        {845, 1400, &form.Lblkehys[3], "side bar over the first header"},
        {900, 8300, nullptr, "hidden ticker: bare table"},
        {5800, 8800, nullptr, "hidden time row"},
    };
    for (const Case& c : cases) EXPECT_EQ(form.labelAt(c.x, c.y), c.want) << c.what;
}

}  // namespace
}  // namespace ui
