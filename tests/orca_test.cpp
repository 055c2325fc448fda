// Two games played with Orca, the screen reader a blind player uses on Debian: a player
// that knows the window only from what Orca says reads the cards by flat review, and at
// each call moves the review to that number on card 1 and clicks it with Orca's click key,
// all through keys on the X server, until the card wins. Then New game, Start, and a click
// on a number not yet called. The test judges what Orca gave to speech, from its debug log.
//
// FAST_BINGO names the window on a tenfold clock, RUN_ORCA the screen reader's launcher.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/listener.h"
#include "desktop/orca_session.h"
#include "desktop/x_session.h"

namespace {

using namespace std::chrono_literals;
using desktop::number;
using desktop::words;
using Clock = std::chrono::steady_clock;
using Keys = std::initializer_list<const char*>;

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The numbers a notification calls: "notification B 11." calls 11, "notification O 70.
// O 71." two, "notification Card 2 disqualified." none.
std::vector<int> callsIn(const std::string& news) {
    static const std::regex call(R"((?:^notification |\. )[BINGO] (\d+)(?=\.))");
    std::vector<int> numbers;
    for (std::sregex_iterator m(news.begin(), news.end(), call), end; m != end; ++m) numbers.push_back(std::stoi((*m)[1]));
    return numbers;
}

bool isNews(const std::string& said) { return said.rfind("notification ", 0) == 0; }
bool isFocus(const std::string& said) { return said.size() > 13 && said.ends_with(" push button."); }

// What the player read of a game.
struct Game {
    std::vector<std::vector<int>> rows;  // the cards' lines of numbers, top to bottom, 20 a line
    std::string letters;                 // the line of column letters
    std::string status;                  // the status line after the end
};

// Plays by keys and listens to what reaches speech.
class Player {
public:
    Player(desktop::XSession& x, const desktop::OrcaSession& orca) : x_(x), orca_(orca) {}

    Game winOnCardOne() {
        awaitFocus("Start", 30s);
        // A look over the window before Start, as a player takes one: Orca first reads the
        // time, the count and the calls while they are hidden, and must find them later.
        answer({"Insert", "KP_Home"}, {"KP_Up"});
        Game game = startAndRead();
        std::size_t marked = 0;
        const auto deadline = Clock::now() + 70s;
        while (!heardNews("Bingo on card")) {
            if (Clock::now() > deadline) throw std::runtime_error("no win was heard within 70 s of Start");
            listen();
            if (marked == calls_.size()) {
                std::this_thread::sleep_for(20ms);
                continue;
            }
            if (const auto place = where(game, calls_[marked++])) click(*place);
        }
        awaitFocus("New game", 20s);
        game.status = readStatus();
        return game;
    }

    Game disqualifyOnCardOne() {
        press({"Alt_L", "n"});
        awaitFocus("Start", 20s);
        Game game = startAndRead();
        // The numbers nearest the review go first: the fewer keys, the less time for a call.
        std::vector<std::pair<int, int>> nearestFirst;
        for (int row = static_cast<int>(game.rows.size()) - 1; row >= 0; --row)
            for (int word = 0; word < 5; ++word) nearestFirst.emplace_back(row, word);
        for (const auto& [row, word] : nearestFirst) {
            listen();
            const int n = game.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(word)];
            if (std::find(calls_.begin(), calls_.end(), n) != calls_.end()) continue;
            click(place(game, static_cast<std::size_t>(row), word));
            const auto deadline = Clock::now() + 5s;
            while (!heardNews("disqualified") && Clock::now() < deadline) {
                std::this_thread::sleep_for(20ms);
                listen();
            }
            if (heardNews("disqualified")) break;  // else it was called meanwhile, and marked
        }
        if (!heardNews("disqualified")) throw std::runtime_error("no disqualification was heard");
        awaitFocus("New game", 20s);
        game.status = readStatus();
        return game;
    }

private:
    struct Place {
        int line, word, number;
        std::vector<int> row;  // card 1's part of the line
    };

    Place place(const Game& game, std::size_t row, int word) const {
        const std::vector<int>& numbers = game.rows[row];
        return {rowLines_[row], word, numbers[static_cast<std::size_t>(word)], {numbers.begin(), numbers.begin() + 5}};
    }
    std::optional<Place> where(const Game& game, int n) const {
        for (std::size_t r = 0; r < game.rows.size(); ++r)
            for (int w = 0; w < 5; ++w)
                if (game.rows[r][static_cast<std::size_t>(w)] == n) return place(game, r, w);
        return {};
    }

    void press(Keys keys) { x_.pressKeys(keys); }

    // Takes what reached speech since the last look: calls and news, focus, answers.
    void listen() {
        const std::vector<std::string> said = orca_.spoken();
        for (; heard_ < said.size(); ++heard_) {
            const std::string& s = said[heard_];
            if (isNews(s)) {
                news_.push_back(s);
                for (int n : callsIn(s)) calls_.push_back(n);
            } else if (isFocus(s)) {
                focus_.push_back(s.substr(0, s.size() - 13));
            } else {
                answers_.push_back(s);
            }
        }
    }

    bool heardNews(const std::string& part) const {
        return std::any_of(news_.begin(), news_.end(), [&](const std::string& n) { return n.find(part) != n.npos; });
    }

    // Presses `keys` and returns what Orca says in answer. News that comes at the same
    // moment can cut the answer off; then `again` asks for it once more, as a listener
    // does, and the last answer counts, should the first come late.
    std::string answer(Keys keys, Keys again) {
        listen();
        answers_.clear();
        press(keys);
        for (int asked = 0; asked < 3; ++asked) {
            const auto deadline = Clock::now() + 5s;
            while (Clock::now() < deadline) {
                listen();
                if (!answers_.empty()) {
                    if (asked > 0) {
                        std::this_thread::sleep_for(300ms);
                        listen();
                    }
                    std::string a = answers_.back();
                    answers_.clear();
                    return a;
                }
                std::this_thread::sleep_for(10ms);
            }
            press(again);
        }
        throw std::runtime_error(std::string("Orca did not answer ") + *keys.begin() + " " + *(keys.end() - 1));
    }

    void awaitFocus(const std::string& button, std::chrono::seconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (std::find(focus_.begin(), focus_.end(), button) == focus_.end()) {
            if (Clock::now() > deadline) throw std::runtime_error("Orca did not say that " + button + " has the focus");
            std::this_thread::sleep_for(20ms);
            listen();
        }
        focus_.clear();
    }

    // Start, then the whole window line by line from the top, down to the cards' last row.
    Game startAndRead() {
        listen();
        calls_.clear();
        news_.clear();
        press({"Alt_L", "s"});
        awaitFocus("Quit", 20s);
        Game game;
        rowLines_.clear();
        lines_ = {answer({"Insert", "KP_Home"}, {"KP_Up"})};
        line_ = word_ = 0;
        for (int keys = 0; keys < 60; ++keys) {
            const std::string line = answer({"KP_Page_Up"}, {"KP_Up"});
            if (line == lines_.back()) continue;  // the key went astray
            lines_.push_back(line);
            line_ = static_cast<int>(lines_.size()) - 1;
            const std::vector<std::string> w = words(line);
            std::vector<int> numbers;
            for (const std::string& word : w)
                if (const auto n = number(word)) numbers.push_back(*n);
            if (numbers.size() == w.size() && numbers.size() == 20) {
                game.rows.push_back(numbers);
                rowLines_.push_back(line_);
            } else if (!game.rows.empty()) {
                break;
            } else if (w.size() == 20) {
                std::string joined;
                for (const std::string& word : w) joined += (joined.empty() ? "" : " ") + word;
                game.letters = joined;
            }
        }
        return game;
    }

    // Moves the review to the place and clicks there once Orca has said its number. Where
    // the review is, the player takes from what Orca says, as a key may go astray.
    void click(const Place& p) {
        std::string said;
        for (int keys = 0;; ++keys) {
            if (keys > 80) throw std::runtime_error("the review did not reach " + std::to_string(p.number));
            if (line_ != p.line)
                said = answer({line_ > p.line ? "KP_Home" : "KP_Page_Up"}, {"KP_Up"});
            else if (word_ != p.word)
                said = answer({word_ < p.word ? "KP_Right" : "KP_Left"}, {"KP_Begin"});
            else if (!number(said))
                said = answer({"KP_Begin"}, {"KP_Begin"});
            else
                break;
            const auto line = std::find(lines_.begin(), lines_.end(), said);
            const auto word = std::find(p.row.begin(), p.row.end(), number(said).value_or(0));
            if (line != lines_.end()) {
                line_ = static_cast<int>(line - lines_.begin());
                word_ = 0;
            } else if (line_ == p.line && word != p.row.end()) {
                word_ = static_cast<int>(word - p.row.begin());
            } else {  // lost: back to the top
                answer({"Insert", "KP_Home"}, {"KP_Up"});
                line_ = word_ = 0;
                said.clear();
            }
        }
        if (number(said) != p.number)
            throw std::runtime_error("the review said " + said + " where " + std::to_string(p.number) + " was read");
        // Orca clicks with the pointer while the key is down. Released at once, the key
        // would reach Orca through the window and the registry while Orca waits on the
        // registry for its click, and both stall until one gives up.
        const QPoint before = x_.pointer();
        x_.setKey("KP_Divide", true);
        x_.sync();
        const auto deadline = Clock::now() + 5s;
        while (x_.pointer() == before && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
        x_.setKey("KP_Divide", false);
        x_.sync();
    }

    // The line of the time and the count, read by review from the top. The last line
    // comes again at the bottom; a key astray may say a line twice before.
    std::string readStatus() {
        std::string line = answer({"Insert", "KP_Home"}, {"KP_Up"});
        line_ = word_ = 0;
        for (int again = 0; line.find("numbers gone") == std::string::npos && again < 3;) {
            const std::string next = answer({"KP_Page_Up"}, {"KP_Up"});
            again = next == line ? again + 1 : 0;
            line = next;
        }
        return line;
    }

    desktop::XSession& x_;
    const desktop::OrcaSession& orca_;
    std::size_t heard_ = 0;
    std::vector<int> calls_;
    std::vector<std::string> news_, focus_, answers_;
    std::vector<std::string> lines_;  // the review's lines as read, from the top
    std::vector<int> rowLines_;       // the line of each row of numbers
    int line_ = 0, word_ = 0;    // where the review is
};

class PlayedWithOrca : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(*env("FAST_BINGO"), '\0') << "FAST_BINGO names the window on a fast clock";
        ASSERT_NE(*env("RUN_ORCA"), '\0') << "RUN_ORCA names the screen reader";
        desktop::XSession session;
        std::unique_ptr<desktop::OrcaSession> orca;
        try {
            orca = std::make_unique<desktop::OrcaSession>(session.display());
            const auto game = session.launch(env("FAST_BINGO"));
            const desktop::WindowId w = session.waitForWindow("Orvel Bingo", 30s);
            if (!w) throw std::runtime_error("waited 30 s for a window \"Orvel Bingo\"");
            Player player(session, *orca);
            won = player.winOnCardOne();
            disqualified = player.disqualifyOnCardOne();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (orca) {
            said = orca->stop();
            log = orca->debugLog();
        }
        transcript.clear();
        for (const std::string& s : said) transcript += s + "\n";
    }

    void SetUp() override { ASSERT_EQ(failure, "") << "the player stopped; Orca said:\n" << transcript; }

    // The count line's number after a game.
    static int counted(const Game& game) {
        std::smatch m;
        static const std::regex count(R"((\d+) numbers gone)");
        return std::regex_search(game.status, m, count) ? std::stoi(m[1]) : -1;
    }
    // The notifications of a game, from its Start on.
    static std::vector<std::string> news(int game) {
        std::vector<std::string> told;
        int started = 0;
        for (const std::string& s : said) {
            if (s == "Quit push button.") ++started;
            if (started == game && isNews(s)) told.push_back(s);
        }
        return told;
    }

    static inline Game won, disqualified;
    static inline std::vector<std::string> said;
    static inline std::string log, transcript, failure;
};

// Every call of each game is said once, as many as the count line says at the end.
TEST_F(PlayedWithOrca, SaysEveryCallOfBothGames) {
    std::vector<int> first, second;
    for (const std::string& s : news(1))
        for (int n : callsIn(s)) first.push_back(n);
    for (const std::string& s : news(2))
        for (int n : callsIn(s)) second.push_back(n);
    EXPECT_EQ(static_cast<int>(first.size()), counted(won)) << won.status << "\n" << transcript;
    EXPECT_EQ(static_cast<int>(second.size()), counted(disqualified)) << disqualified.status << "\n" << transcript;
    for (const std::vector<int>* calls : {&first, &second})
        EXPECT_EQ(std::set<int>(calls->begin(), calls->end()).size(), calls->size()) << "a call said twice";
}

// The win with its card and the new best time, which is the time the win took.
TEST_F(PlayedWithOrca, SaysTheWinAndTheBestTime) {
    std::smatch time;
    ASSERT_TRUE(std::regex_search(won.status, time, std::regex(R"(Time: (\d+) seconds)"))) << won.status;
    const std::vector<std::string> told = news(1);
    ASSERT_FALSE(told.empty()) << transcript;
    EXPECT_TRUE(told.back().ends_with("Bingo on card 1. Best: " + std::string(time[1]) + " seconds.")) << transcript;
    EXPECT_EQ(std::count_if(told.begin(), told.end(), [](const std::string& s) { return s.find("Bingo") != s.npos; }), 1);
}

TEST_F(PlayedWithOrca, SaysTheDisqualificationWithItsCard) {
    const std::vector<std::string> told = news(2);
    ASSERT_FALSE(told.empty()) << transcript;
    EXPECT_TRUE(told.back().ends_with("Card 1 disqualified.")) << "and no new best time\n" << transcript;
}

// Start has the focus as the window opens and after New game; Quit while a game runs.
TEST_F(PlayedWithOrca, SaysTheFocusMovingBetweenTheButtons) {
    std::vector<std::string> buttons;
    for (const std::string& s : said)
        if (isFocus(s)) buttons.push_back(s);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Start push button.", "Quit push button.", "New game push button.",
                                                 "Start push button.", "Quit push button.", "New game push button."}))
        << transcript;
}

// Each card reads B I N G O once, and 1-75 under the right letters, by flat review.
TEST_F(PlayedWithOrca, ReadsEachCardOnceByFlatReview) {
    for (const Game* game : {&won, &disqualified}) {
        EXPECT_EQ(game->letters, "B I N G O B I N G O B I N G O B I N G O");
        ASSERT_EQ(game->rows.size(), 15u);
        for (int card = 0; card < 4; ++card) {
            std::set<int> held;
            for (const std::vector<int>& row : game->rows)
                for (int col = 0; col < 5; ++col) {
                    const int n = row[static_cast<std::size_t>(5 * card + col)];
                    EXPECT_EQ((n - 1) / 15, col) << n << " under the wrong letter on card " << card + 1;
                    held.insert(n);
                }
            EXPECT_EQ(held.size(), 75u) << "card " << card + 1;
        }
    }
}

// Orca placed everything it reviewed: no object without a place on the screen.
TEST_F(PlayedWithOrca, FindsEveryObjectOnTheScreen) {
    EXPECT_EQ(log.find("Exception getting extents"), std::string::npos);
}

}  // namespace
