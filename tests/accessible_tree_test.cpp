// The toolkit-neutral side of accessibility: the words said for captions and calls, the
// tree as data, and the news a listener is told, played on the virtual clock.

#include <gtest/gtest.h>

#include <set>

#include "support/table.h"
#include "ui/accessible_labels.h"
#include "ui/accessible_tree.h"
#include "ui/announcements.h"

namespace bingo::test {
namespace {

TEST(AccessibleWords, CaptionsAreHeardWithoutTheirBlanks) {
    struct Case {
        const char* caption;
        const char* heard;
    };
    // Blanks at the front go and blanks inside stay, as "numbers gone" shows. A caption of blanks
    // alone is heard as nothing, like an empty one.
    const Case cases[] = {{" 7", "7"}, {"  2", "2"}, {" 75", "75"}, {"G", "G"}, {"  I", "I"}, {"", ""}, {"   ", ""},
                          {"numbers gone", "numbers gone"}};
    for (const Case& c : cases) EXPECT_EQ(ui::heard(c.caption), c.heard) << '"' << c.caption << '"';
}

// Every call text the row can show, and the placeholder, said as letter and number.
TEST(AccessibleWords, CallsAreSaidAsLetterAndNumber) {
    Table t;
    t.press(t.form.Cmdstart);
    // Both ends of the five letter columns: 15 is still B and 16 is already I, and so on up to 75.
    for (int n : {1, 15, 16, 30, 31, 45, 46, 60, 61, 75}) {
        t.callNext(n);
        // A reference, so it reads the text painted by the call just made.
        const std::string& painted = t.form.calltext;
        EXPECT_EQ(ui::calledNumber(painted), n) << painted;
        const std::string said = ui::callWords(n);
        // The words are made from the number alone, so the letter is checked against the painted
        // one. "B - 15" has to be said as "B 15".
        EXPECT_EQ(said, std::string(1, painted[0]) + " " + std::to_string(n)) << painted;
    }
    EXPECT_EQ(t.form.calltext, "O - 75") << "the painted call text stays as it is";
    // The number is found with a blank in front and none around the dash.
    EXPECT_EQ(ui::calledNumber(" B-11"), 11);
    // Numbers just outside 1 to 75 have no words, so a caller can pass on a failed reading without
    // testing it first.
    EXPECT_EQ(ui::callWords(0), "");
    EXPECT_EQ(ui::callWords(76), "");
}

TEST(AccessibleTree, CardsHoldTheirSubCardsRowByRowUnderBINGO) {
    Table t;
    const ui::WindowView view = ui::windowView(t.form, t.form.view());
    for (const ui::CardView& card : view.cards) {
        EXPECT_EQ(card.name, "Card " + std::to_string(card.number));
        EXPECT_EQ(card.banner, &t.form.banner(card.number));
        for (int s = 0; s < 3; ++s) {
            const ui::SubCardView& sub = card.subCards[static_cast<std::size_t>(s)];
            const char* const places[] = {"top", "middle", "bottom"};
            EXPECT_EQ(sub.name, card.name + " " + places[s]);
            for (int col = 0; col < 5; ++col) {
                EXPECT_EQ(ui::heard(sub.headers[static_cast<std::size_t>(col)]->caption()), std::string(1, "BINGO"[col]));
                for (int row = 0; row < 5; ++row)
                    EXPECT_EQ(sub.cells[static_cast<std::size_t>(5 * row + col)],
                              &t.form.cells(card.number)[15 * col + 5 * s + row]);
            }
            const ui::Twips top = s == 0 ? 1320 : 1680 + 2160 * s;
            EXPECT_EQ(sub.rect, (ui::Rect{840 + 3480 * (card.number - 1), top, 2415, 3495 + 2160 * s - top}));
        }
        EXPECT_EQ(card.rect, (ui::Rect{480 + 3480 * (card.number - 1), 960, 3135, 7215}));
    }
    EXPECT_EQ(view.status[0].name(), "Time: 0 seconds");
    EXPECT_EQ(view.status[1].name(), "0 numbers gone");
    EXPECT_EQ(view.status[2].name(), "Best: 9999 seconds");
    EXPECT_FALSE(view.status[0].visible());
    EXPECT_TRUE(view.callsOnShow().empty());
}

// The list holds the calls on show in order, the same before and after a glide.
TEST(AccessibleTree, CallsOnShowAreTheLastNineThroughTheGlide) {
    Table t;
    t.press(t.form.Cmdstart);
    const ui::WindowView view = ui::windowView(t.form, t.form.view());
    auto numbers = [&view] {
        std::vector<int> n;
        for (const ui::CallOnShow& c : view.callsOnShow()) n.push_back(c.number);
        return n;
    };
    for (int n = 1; n <= 10; ++n) t.callNext(n);
    EXPECT_EQ(numbers(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10})) << "during the glide";
    t.advance(600ms);
    EXPECT_FALSE(t.form.Tmr4.enabled());
    EXPECT_EQ(numbers(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10})) << "after the glide";
    EXPECT_EQ(view.callsOnShow().front().label, &t.form.Lblarv[0]);

    for (const char* caption : {"", " 0", "B - 76", "O -"}) {  // shown, but not a call
        ui::Label& entering = t.form.Lblarv[ui::FrmbingoControls::callLabels - 1];
        entering.setCaption(caption);
        entering.setVisible(true);
        EXPECT_EQ(numbers(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10})) << '"' << caption << '"';
    }
}

// A table and what a listener is told of it.
struct Announcements : ::testing::Test {
    Table t;
    const ui::WindowView view = ui::windowView(t.form, t.form.view());
    ui::Announcements news{view};
};

TEST_F(Announcements, EachCallOnceThenTheEndWithItsCard) {
    EXPECT_TRUE(news.news().empty()) << "the waiting window says nothing";
    t.press(t.form.Cmdstart);
    EXPECT_TRUE(news.news().empty());
    t.callNext(7);
    EXPECT_EQ(news.news(), std::vector<std::string>{"B 7"});
    t.advance(1s);
    EXPECT_TRUE(news.news().empty()) << "a tick of the clock is no news";

    // Ticks caught up late: two calls in one look, the first of them gliding.
    for (int n = 20; n < 28; ++n) {
        t.callNext(n);
        EXPECT_EQ(news.news(), std::vector<std::string>{ui::callWords(n)});
    }
    t.callNext(70);
    t.callNext(71);
    EXPECT_EQ(news.news(), (std::vector<std::string>{"O 70", "O 71"}));
    t.advance(600ms);
    EXPECT_TRUE(news.news().empty()) << "the end of a glide is no news";

    const int wrong = t.uncalledCell(3);
    t.click(3, wrong);
    EXPECT_EQ(news.news(),
              std::vector<std::string>{"Card 3 disqualified: " + std::to_string(t.numberAt(3, wrong)) + " was not called"});
    t.press(t.form.Cmdnew);
    EXPECT_TRUE(news.news().empty()) << "New game says nothing";
}

// The count shows " 1" again at the first call of a game that follows a one-call game.
TEST_F(Announcements, TheFirstCallOfTheNextGameIsNewsThoughTheCountReadsTheSame) {
    t.press(t.form.Cmdstart);
    t.callNext(40);
    EXPECT_EQ(news.news(), std::vector<std::string>{"N 40"});
    t.press(t.form.Cmdquit);
    t.press(t.form.Cmdnew);
    t.press(t.form.Cmdstart);
    EXPECT_TRUE(news.news().empty());
    t.callNext(62);
    EXPECT_EQ(news.news(), std::vector<std::string>{"O 62"});

    t.callAndMark(2, {0, 1, 2, 3, 4});
    std::vector<std::string> told = news.news();
    ASSERT_GE(told.size(), 2u);
    const std::string time = std::to_string(t.form.seconds);
    EXPECT_EQ(told[told.size() - 2], "Bingo on card 2, top, column B. Time: " + time + " seconds");
    EXPECT_EQ(told.back(), "Best: " + time + " seconds") << "the first win's time";
}

// The most messages a game sends, which the notifications in turn are counted by: every
// call in a moment of its own, then the win, which tells the new best time with it.
TEST_F(Announcements, AGameSendsAtMostItsMostMessages) {
    t.press(t.form.Cmdstart);
    int messages = 0;
    while (t.form.numbersgone < ui::card::numbers) {
        t.callNext();
        messages += !news.message().empty();
    }
    t.click(1, 0);  // every number is called: the click is right,
    for (int i : {1, 2, 3, 4}) t.click(1, i);  // and the column of the top sub-card wins
    ASSERT_EQ(t.form.winner, 1);
    const std::string end = news.message();
    const std::string time = std::to_string(t.form.besttime);
    EXPECT_EQ(end, "Bingo on card 1, top, column B. Time: " + time + " seconds. Best: " + time + " seconds");
    messages += !end.empty();
    EXPECT_EQ(messages, ui::Announcements::mostPerGame);
}

// The best time is news when it shows and when a faster win beats it, not otherwise.
TEST_F(Announcements, ANewBestTimeAfterTheWin) {
    auto win = [this](int calls) {
        t.press(t.form.Cmdstart);
        for (int n = 70; n < 70 + calls; ++n) t.callNext(n);
        t.callAndMark(1, {0, 1, 2, 3, 4});
        std::vector<std::string> told = news.news();
        t.press(t.form.Cmdnew);
        EXPECT_TRUE(news.news().empty());
        return std::vector<std::string>(told.end() - std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(told.size())), told.end());
    };
    auto seconds = [](int calls) { return std::to_string(calls * secondsPerCall) + " seconds"; };
    auto won = [&](int calls) { return "Bingo on card 1, top, column B. Time: " + seconds(calls); };
    EXPECT_EQ(win(3), (std::vector<std::string>{won(3 + 5), "Best: " + seconds(3 + 5)}));
    EXPECT_EQ(win(4).back(), won(4 + 5)) << "a slower win keeps the best time";
    EXPECT_EQ(win(1), (std::vector<std::string>{won(1 + 5), "Best: " + seconds(1 + 5)}));
    t.press(t.form.Cmdstart);
    t.click(1, t.uncalledCell(1));
    ASSERT_EQ(news.news().size(), 1u);
}

// Quit ends the game in words, with its time; New game after it says nothing.
TEST_F(Announcements, QuitsEndWithTheTime) {
    t.press(t.form.Cmdstart);
    t.callNext(7);
    news.news();
    t.advance(3s);
    t.press(t.form.Cmdquit);
    EXPECT_EQ(news.news(), std::vector<std::string>{"Game ended by Quit. Time: " + std::to_string(secondsPerCall + 3) + " seconds"});
    t.press(t.form.Cmdnew);
    EXPECT_TRUE(news.news().empty());
}

// Every line of a card has words of its own, its sub-card first.
TEST_F(Announcements, EachLineIsToldByItsPlace) {
    const std::span<const ui::card::CardLine, ui::card::lines> lines = t.form.view().lines();
    std::set<std::string> told;
    for (const ui::card::CardLine& line : lines) told.insert(ui::lineWords(line));
    EXPECT_EQ(told.size(), lines.size());
    using ui::card::cellAt;
    auto line = [](auto cellOf) {
        ui::card::CardLine l{};
        for (int k = 0; k < ui::card::lineLength; ++k) l[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(cellOf(k));
        return l;
    };
    const struct {
        ui::card::CardLine line;
        const char* words;
    } cases[] = {
        {line([](int k) { return cellAt(0, 0, k); }), "top, column B"},
        {line([](int k) { return cellAt(k, 1, 2); }), "middle, row 3"},
        {line([](int k) { return cellAt(k, 2, k); }), "bottom, diagonal from the top left"},
        {line([](int k) { return cellAt(4 - k, 2, k); }), "bottom, diagonal from the top right"},
        {line([](int k) { return cellAt(4, 1, k); }), "middle, column O"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::lineWords(c.line), c.words);
        EXPECT_TRUE(told.count(c.words)) << c.words << " is not one of the card's lines";
    }
}

}  // namespace
}  // namespace bingo::test
