// Three games played by ear with Orca, the screen reader of Debian's desktops, on the
// game's own clock, a call every six seconds. Orca's speech takes as long as a voice needs
// to say it at 170 words a minute and is cut short by any key, as a real voice is; the
// player knows the game only from what it has heard in full, acts 0.3 s after it, and
// plays by keyboard: first card 4 alone to a win, then all four cards to a win, then a
// wrong number. The test judges what reached the ear.
//
// BINGO_PROGRAM names the game, RUN_ORCA the screen reader's launcher.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/listener.h"
#include "desktop/orca_session.h"
#include "desktop/x_session.h"
#include "game/frmbingo.h"
#include "game/random.h"
#include "ui/accessible_tree.h"
#include "ui/palette.h"
#include "ui/timings.h"

namespace {

using namespace std::chrono_literals;
using desktop::EarClock;
using desktop::Heard;

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

using desktop::seconds;
const auto callIn = desktop::calledIn;
bool isCall(const std::string& said) { return callIn(said).has_value(); }

// A typist's pace between keys that need no answer.
constexpr auto keyGap = 150ms;
constexpr auto gameBound = 360s;  // a game to a win by ear, on the game's clock

struct Call {
    int number;
    EarClock::time_point begun, heard;  // its speech, from first sound to last
    std::vector<EarClock::time_point> marks;  // Return on each played card
    std::vector<int> cards;                   // the card of each
};

// What a game left in the ear.
struct Game {
    EarClock::time_point started;
    std::vector<Call> calls;
    std::string end;           // the news of the end, heard whole
    std::string whereAmI;      // Orca's where am I on the visible button after the end
    std::string statusBar;     // Orca's status-bar command after the end
    std::vector<int> played;   // the cards
};

class Player {
public:
    Player(desktop::XSession& x, const desktop::OrcaSession& orca) : x_(x), ear_(x, orca, isCall) {}

    // Plays the cards to a win: each call heard, typed, then marked on each card with
    // Page Down between; nothing waited for but the calls.
    Game win(const std::vector<int>& cards) {
        Game game = start(cards);
        current_ = 1;  // where play starts
        if (cards.front() == 4) {
            press({"Page_Up"});
            current_ = 4;
        }
        const auto bound = game.started + gameBound;
        while (game.end.empty()) {
            if (EarClock::now() > bound) throw std::runtime_error("no win was heard within the bound of a game");
            for (const Heard& h : ear_.newlyHeard()) {
                if (const auto n = callIn(h.text)) {
                    game.calls.push_back({*n, h.start, *h.end, {}, {}});
                    mark(game.calls.back(), cards.size());
                } else if (h.text.rfind("Bingo on card", 0) == 0) {
                    game.end = h.text;
                }
            }
            std::this_thread::sleep_for(20ms);
        }
        end(game);
        return game;
    }

    // A number not called yet, on card 1, right after a call.
    Game disqualify() {
        Game game = start({1});
        const auto call = ear_.await(isCall, 20s);
        if (!call) throw std::runtime_error("no call was heard after Start");
        game.calls.push_back({*callIn(call->text), call->start, *call->end, {}, {}});
        int wrong = 1;
        while (wrong == game.calls.back().number) ++wrong;
        type(wrong);
        press({"Return"});
        const auto end = ear_.await([](const std::string& s) { return s.find("disqualified") != s.npos; }, 10s);
        if (!end) throw std::runtime_error("no disqualification was heard");
        game.end = end->text;
        return game;
    }

private:
    void press(std::initializer_list<const char*> keys) {
        ear_.press(keys);
        std::this_thread::sleep_for(keyGap);
    }
    void type(int number) {
        for (char c : std::to_string(number)) {
            const std::string key(1, c);
            press({key.c_str()});
        }
    }

    Game start(const std::vector<int>& cards) {
        const bool first = !started_;
        started_ = true;
        if (!first) {
            press({"Alt_L", "n"});
        }
        if (!ear_.await([](const std::string& s) { return s.rfind("Start push button.", 0) == 0; }, 30s))
            throw std::runtime_error("Start was not heard");
        Game game;
        game.played = cards;
        ear_.press({"Alt_L", "s"});
        game.started = ear_.lastPress();
        if (!ear_.await([](const std::string& s) { return s.rfind("Quit push button.", 0) == 0; }, 20s))
            throw std::runtime_error("Quit was not heard after Start");
        return game;
    }

    void mark(Call& call, std::size_t cards) {
        type(call.number);
        for (std::size_t k = 0; k < cards; ++k) {
            if (k > 0) {
                press({"Page_Down"});
                current_ = current_ % 4 + 1;
            }
            press({"Return"});
            call.marks.push_back(ear_.lastPress());
            call.cards.push_back(current_);
        }
    }

    // After the win: where am I on the visible button, then the status-bar command.
    // Where am I says the button, its key and its description, three texts; the status
    // bar is the second press's answer, the first's, the title, cut short by it. Each of the
    // second press's two keys cancels speech, and speech-dispatcher at times applies the
    // second cancel to the answer that follows: a listener who did not hear it asks again.
    void end(Game& game) {
        const std::string news = game.end.substr(0, game.end.size() - 1);  // as a description, without its stop
        ear_.press({"KP_Enter"});
        game.whereAmI = ear_.answersUntil([&](const std::string& s) { return s.find(news) != s.npos; }, 15s);
        for (int asked = 0; asked < 2 && game.statusBar.empty(); ++asked) {
            x_.pressKeys({"Insert", "KP_Enter"});
            std::this_thread::sleep_for(100ms);
            ear_.press({"Insert", "KP_Enter"});
            game.statusBar = ear_.answersUntil([](const std::string& s) { return s.find("statusbar") != s.npos; }, 15s);
        }
    }

    desktop::XSession& x_;
    desktop::Listener ear_;
    bool started_ = false;
    int current_ = 1;  // the card keyboard play is on
};

class PlayedByEar : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(*env("BINGO_PROGRAM"), '\0') << "BINGO_PROGRAM names the game";
        ASSERT_NE(*env("RUN_ORCA"), '\0') << "RUN_ORCA names the screen reader";
        desktop::XSession session;
        std::unique_ptr<desktop::OrcaSession> orca;
        try {
            orca = std::make_unique<desktop::OrcaSession>(session.display());
            const auto program = session.launch(env("BINGO_PROGRAM"));
            window = session.waitForWindow("Orvel Bingo", 30s);
            if (!window) throw std::runtime_error("waited 30 s for a window \"Orvel Bingo\"");
            Player player(session, *orca);
            cardFour = player.win({4});
            pictures.push_back(session.grab(window));
            allFour = player.win({1, 2, 3, 4});
            pictures.push_back(session.grab(window));
            wrong = player.disqualify();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (orca) {
            heard = orca->heard();
            orca->stop();
            log = orca->debugLog();
        }
    }

    // Each game call by call: when the call began after Start, how long it sounded, and how
    // long after it began each played card was marked; then the median and the worst of
    // the time from a call to its last mark.
    static void TearDownTestSuite() {
        for (const Game* game : {&cardFour, &allFour}) {
            std::printf("\nCards %s, call by call (seconds):\n", game->played.size() == 1 ? "4" : "1 to 4");
            std::vector<double> lastMarks;
            for (const Call& c : game->calls) {
                std::printf("%7.1f  %-6s %4.2f  marked", seconds(c.begun - game->started),
                            (std::string(1, "BINGO"[(c.number - 1) / 15]) + " " + std::to_string(c.number)).c_str(),
                            seconds(c.heard - c.begun));
                for (const auto& m : c.marks) std::printf(" %.2f", seconds(m - c.begun));
                std::printf("\n");
                if (!c.marks.empty()) lastMarks.push_back(seconds(c.marks.back() - c.begun));
            }
            std::sort(lastMarks.begin(), lastMarks.end());
            if (!lastMarks.empty())
                std::printf("from a call to its last mark: median %.2f s, worst %.2f s, over %zu calls\n",
                            lastMarks[lastMarks.size() / 2], lastMarks.back(), lastMarks.size());
            std::printf("end: %s\nwhere am I: %s\nstatus bar: %s\n", game->end.c_str(), game->whereAmI.c_str(),
                        game->statusBar.c_str());
        }
        std::printf("\nWhat reached the ear, seconds after the first Start:\n%s", transcript(cardFour.started).c_str());
        // Where the player stopped, what Orca was doing then: its events and its speech.
        if (!failure.empty()) {
            std::size_t from = log.size();
            for (int lines = 0; lines < 400 && from != std::string::npos && from > 0; ++lines)
                from = log.rfind('\n', from - 1);
            std::printf("\nThe end of Orca's debug log:\n%s\n", log.substr(from == std::string::npos ? 0 : from).c_str());
        }
    }

    void SetUp() override {
        ASSERT_EQ(failure, "") << "the player stopped; what reached the ear:\n" << transcript(cardFour.started);
    }

    static std::string transcript(EarClock::time_point zero) { return desktop::transcript(heard, zero); }
    static const Heard* heardWhole(const std::string& text) {
        for (const Heard& h : heard)
            if (h.whole && h.text == text) return &h;
        return nullptr;
    }
    // The count line in the status bar: "Time: 96 seconds, 16 numbers gone statusbar."
    static int counted(const Game& game) {
        std::smatch m;
        static const std::regex count(R"(, (\d+) numbers gone)");
        return std::regex_search(game.statusBar, m, count) ? std::stoi(m[1]) : -1;
    }
    // The cells of a card painted in the colour of a number called but not marked, read
    // from the screen by a pixel inside each cell's ground.
    static int missedCells(const QImage& picture, int card) {
        static bingo::DefaultRandom random;
        static bingo::Frmbingo form{random};
        const QColor missed(ui::palette::missedCell.red(), ui::palette::missedCell.green(), ui::palette::missedCell.blue());
        int found = 0;
        for (const ui::Label& cell : form.cells(card))
            found += picture.pixelColor(cell.rect().left / 15 + 2, cell.rect().top / 15 + 2) == missed;
        return found;
    }
    // The played cards that come after the winning card at the winning call: the win came
    // before their Return, and on each that call's number shows missed.
    static std::set<int> markedAfterTheEnd(const Game& game) {
        std::set<int> late;
        const Call& last = game.calls.back();
        const int winner = game.end[14] - '0';  // "Bingo on card 4, ..."
        const auto won = std::find(last.cards.begin(), last.cards.end(), winner);
        if (won != last.cards.end()) late.insert(won + 1, last.cards.end());
        return late;
    }

    static inline desktop::WindowId window = 0;
    static inline Game cardFour, allFour, wrong;
    static inline std::vector<QImage> pictures;
    static inline std::vector<Heard> heard;
    static inline std::string failure, log;
};

// Every call heard whole, each once, as many as the count line says.
TEST_F(PlayedByEar, EveryCallIsHeardInFull) {
    for (const Game* game : {&cardFour, &allFour}) {
        std::set<int> numbers;
        for (const Call& c : game->calls) {
            numbers.insert(c.number);
            EXPECT_GT(c.heard, c.begun);
        }
        EXPECT_EQ(numbers.size(), game->calls.size()) << "a call heard twice\n" << transcript(game->started);
        EXPECT_EQ(static_cast<int>(game->calls.size()), counted(*game))
            << game->statusBar << "\n" << transcript(game->started);
    }
}

// Each call marked on every played card before the next call began to sound.
TEST_F(PlayedByEar, EveryCallIsMarkedOnEveryPlayedCardBeforeTheNext) {
    for (const Game* game : {&cardFour, &allFour}) {
        ASSERT_FALSE(game->calls.empty());
        for (std::size_t k = 0; k + 1 < game->calls.size(); ++k) {
            const Call& c = game->calls[k];
            ASSERT_EQ(c.marks.size(), game->played.size()) << "call " << k + 1;
            EXPECT_LT(c.marks.back(), game->calls[k + 1].begun)
                << "call " << k + 1 << " (" << c.number << ") marked " << seconds(c.marks.back() - c.begun)
                << " s after it began, the next began " << seconds(game->calls[k + 1].begun - c.begun) << " s after";
        }
    }
}

// No played card shows a missed number at the end, but the winning call's on a card that
// the win came before; the cards not played show theirs.
TEST_F(PlayedByEar, NoPlayedCardShowsAMissedNumber) {
    ASSERT_EQ(pictures.size(), 2u);
    const Game* games[] = {&cardFour, &allFour};
    for (std::size_t g = 0; g < 2; ++g) {
        const std::set<int> late = markedAfterTheEnd(*games[g]);
        for (int card : games[g]->played)
            EXPECT_EQ(missedCells(pictures[g], card), static_cast<int>(late.count(card))) << "game " << g + 1 << ", card " << card;
    }
    EXPECT_EQ(missedCells(pictures[0], 1), static_cast<int>(cardFour.calls.size())) << "card 1, not played in the first game";
}

// The win with its card, line and time heard whole; where am I on New game says it again.
TEST_F(PlayedByEar, TheWinIsHeardWithItsLineAndWhereAmISaysItAgain) {
    for (const Game* game : {&cardFour, &allFour}) {
        SCOPED_TRACE(game->end);
        // One line, or the few one mark completed at once.
        static const std::string line = R"((top|middle|bottom), (column [BINGO]|row [1-5]|diagonal from the top (left|right)))";
        static const std::regex win("Bingo on card [1-4], " + line + "( and " + line + ")*" +
                                    R"(\. Time: \d+ seconds(\. Best: \d+ seconds)?\.)");
        EXPECT_TRUE(std::regex_match(game->end, win)) << transcript(game->started);
        EXPECT_NE(heardWhole(game->end), nullptr);
        EXPECT_NE(game->whereAmI.find("New game push button."), std::string::npos) << game->whereAmI;
        EXPECT_NE(game->whereAmI.find(game->end.substr(0, game->end.size() - 1)), std::string::npos)
            << game->whereAmI << "\n" << transcript(game->started);
    }
    EXPECT_EQ(cardFour.end.substr(0, 15), "Bingo on card 4");
}

// Orca placed every object it met, the current cell and the news off the screen included.
TEST_F(PlayedByEar, FindsEveryObjectItMeets) {
    EXPECT_EQ(log.find("Exception getting extents"), std::string::npos);
}

TEST_F(PlayedByEar, TheDisqualificationIsHeardInFull) {
    EXPECT_TRUE(std::regex_match(wrong.end, std::regex(R"(Card 1 disqualified: \d+ was not called\.)"))) << wrong.end;
    EXPECT_NE(heardWhole(wrong.end), nullptr) << transcript(wrong.started);
}

}  // namespace
