// Games played by ear: a player that knows the window only through AT-SPI plays it from
// outside, in an X server of its own, and the test judges what it did and read (what Orca
// says of it is judged in orca_test.cpp). Then the program's window with and without the
// accessibility bridge, pixel for pixel.
//
// BINGO_PROGRAM names the program, FAST_BINGO the same window on a tenfold clock,
// PLAY_BY_EAR the player and READ_SCREEN the reader. Run under dbus-run-session, with a
// runtime directory and home of its own, so the accessibility bus is this test's alone.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/screen_reading.h"
#include "desktop/x_session.h"
#include "game/card_lines.h"

namespace {

using namespace std::chrono_literals;
using Fields = std::vector<std::string>;

struct Output {
    std::string out;
    bool ok = false;
};

// A command started now and read to its end later.
class Command {
public:
    explicit Command(const std::string& command) : pipe_(popen(command.c_str(), "r")) {}
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    ~Command() {
        if (pipe_) pclose(pipe_);
    }

    Output finish() {
        Output r;
        if (!pipe_) return r;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe_)) r.out.append(buffer, n);
        const int status = pclose(std::exchange(pipe_, nullptr));
        r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return r;
    }

private:
    FILE* pipe_;
};

Output run(const std::string& command) { return Command(command).finish(); }

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

Fields split(const std::string& line) {
    Fields f;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
        f.push_back(line.substr(from, tab - from));
    f.push_back(line.substr(from));
    return f;
}

// The player's facts, game by game: game 0 holds what came before the first.
class PlayedByEar : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(*env("FAST_BINGO"), '\0') << "FAST_BINGO names the window on a fast clock";
        ASSERT_NE(*env("PLAY_BY_EAR"), '\0') << "PLAY_BY_EAR names the player";
        ASSERT_NE(*env("DBUS_SESSION_BUS_ADDRESS"), '\0') << "run under dbus-run-session";
        desktop::XSession session;
        ASSERT_TRUE(desktop::enableScreenReader(true)) << "waited 20 s for the accessibility bus to take the screen reader";
        Command player(env("PLAY_BY_EAR"));
        const auto game = session.launch(env("FAST_BINGO"));
        ASSERT_NE(session.waitForWindow("Orvel Bingo", 30s), 0u) << "waited 30 s for a window \"Orvel Bingo\"";
        const Output played = player.finish();
        transcript = played.out;
        games.assign(1, {});
        std::istringstream lines(played.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            const Fields f = split(line);
            if (f[0] == "game") games.emplace_back();
            games.back().push_back(f);
        }
        finished = played.ok;
    }

    void SetUp() override {
        ASSERT_TRUE(finished) << "the player stopped (its last words are on stderr); it said:\n" << transcript;
        ASSERT_EQ(games.size(), 3u) << transcript;
    }

    static std::vector<Fields> all(int game, const std::string& kind) {
        std::vector<Fields> found;
        for (const Fields& f : games.at(static_cast<std::size_t>(game)))
            if (f[0] == kind) found.push_back(f);
        return found;
    }
    static std::vector<std::string> words(int game, const std::string& kind) {
        std::vector<std::string> found;
        for (const Fields& f : all(game, kind)) found.push_back(f.at(1));
        return found;
    }
    // The first fact of a kind whose second field is `key`.
    static Fields find(int game, const std::string& kind, const std::string& key) {
        for (const Fields& f : all(game, kind))
            if (f.at(1) == key) return f;
        return {};
    }
    static std::string rowStarting(int game, const std::string& start) {
        for (const Fields& f : all(game, "row"))
            if (f.at(1).rfind(start, 0) == 0) return f.at(1);
        return {};
    }
    static bool rowShows(int game, const std::string& start) {
        for (const Fields& f : all(game, "row"))
            if (f.at(1).rfind(start, 0) == 0) return f.at(2) == "1";
        return false;
    }
    static int index(const Fields& f, std::size_t at) {  // SUB ROW COL from field `at` on
        return 15 * std::stoi(f.at(at + 2)) + 5 * std::stoi(f.at(at)) + std::stoi(f.at(at + 1));
    }

    static inline std::vector<std::vector<Fields>> games;
    static inline std::string transcript;
    static inline bool finished = false;
};

// Each card read after Start holds 1-75 once, column B 1-15 and so on, in its tables.
TEST_F(PlayedByEar, ReadsEveryCardFromItsTables) {
    for (int game : {1, 2}) {
        std::map<int, std::set<int>> numbers;
        for (const Fields& f : all(game, "cell")) {
            const int n = std::stoi(f.at(5)), column = std::stoi(f.at(4));
            EXPECT_EQ((n - 1) / 15, column) << n << " under the wrong letter";
            numbers[std::stoi(f.at(1))].insert(n);
        }
        ASSERT_EQ(numbers.size(), 4u);
        for (const auto& [card, held] : numbers) {
            EXPECT_EQ(held.size(), 75u) << "card " << card;
            EXPECT_EQ(*held.begin(), 1);
            EXPECT_EQ(*held.rbegin(), 75);
        }
    }
}

TEST_F(PlayedByEar, WinsByPressingTheCalledCellsAndReadsTheWin) {
    const std::vector<std::string> calls = words(1, "call");
    ASSERT_FALSE(calls.empty());
    std::map<int, std::set<int>> marked;  // card -> cell indexes
    std::set<std::string> calledSoFar;
    std::map<std::pair<int, int>, std::string> numberAt;
    for (const Fields& f : all(1, "cell")) numberAt[{std::stoi(f.at(1)), index(f, 2)}] = f.at(5);
    for (const Fields& f : games[1]) {
        if (f[0] == "call") calledSoFar.insert(f.at(1).substr(f.at(1).find(' ') + 1));
        if (f[0] != "mark") continue;
        const int card = std::stoi(f.at(1)), cell = index(f, 2);
        EXPECT_TRUE(calledSoFar.count(numberAt[{card, cell}])) << "pressed " << numberAt[{card, cell}] << " uncalled";
        EXPECT_TRUE(f.at(5) == "marked" || f.at(5) == "on a completed line") << "a pressed cell reads " << f.at(5);
        marked[card].insert(cell);
    }

    std::vector<int> winners;
    for (const Fields& f : all(1, "outcome")) {
        if (f.at(2) == "bingo") winners.push_back(std::stoi(f.at(1)));
        else EXPECT_EQ(f.at(2), "") << "card " << f.at(1);
    }
    ASSERT_EQ(winners.size(), 1u) << "one card says bingo";
    const int winner = winners.front();

    // What reads as completed is a line of the card, and every cell of it was pressed.
    std::set<int> complete;
    for (const Fields& f : all(1, "complete")) {
        EXPECT_EQ(std::stoi(f.at(1)), winner);
        complete.insert(index(f, 2));
    }
    const bool aLine = std::any_of(bingo::cardLines.begin(), bingo::cardLines.end(), [&](const bingo::CardLine& line) {
        return std::all_of(line.begin(), line.end(), [&](int cell) { return complete.count(cell) == 1; });
    });
    EXPECT_TRUE(aLine) << complete.size() << " cells read as completed, but not a line of five";
    for (int cell : complete) EXPECT_TRUE(marked[winner].count(cell)) << "cell " << cell << " was never pressed";

    // The status bar, "Time: 48 seconds, 8 numbers gone"
    const std::string status = rowStarting(1, "Time:");
    const std::string count = ", " + std::to_string(calls.size()) + " numbers gone";
    ASSERT_EQ(status.rfind("Time: ", 0), 0u);
    ASSERT_TRUE(status.ends_with(count)) << status;
    const std::string time = status.substr(0, status.size() - count.size());
    EXPECT_EQ(rowStarting(1, "Best:"), "Best:" + time.substr(5)) << "the first win sets the best time";
    EXPECT_TRUE(rowShows(1, "Best:"));
    EXPECT_EQ(find(1, "button", "New game").at(2), "1");
    EXPECT_EQ(find(1, "button", "Quit").at(2), "0");
    EXPECT_EQ(find(1, "button", "Start").at(2), "0");

    // After the end a press does nothing, and the cell says it is disabled.
    const std::vector<Fields> locked = all(1, "locked");
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ(locked[0].at(6), "not marked");
    EXPECT_EQ(locked[0].at(5).find("enabled"), std::string::npos) << locked[0].at(5);
    EXPECT_EQ(locked[0].at(5).find("sensitive"), std::string::npos) << locked[0].at(5);
}

TEST_F(PlayedByEar, NewGameBringsBackTheWaitingCards) {
    const std::vector<Fields> time = all(1, "row");
    EXPECT_EQ(time.back().at(2), "0") << time.back().at(1) << " still shows";
    EXPECT_EQ(all(1, "calls").at(0).at(1), "0") << "calls stay in the list";
    for (const Fields& f : all(1, "plain")) {
        std::string plain;
        for (int s = 0; s < 3; ++s)
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 5; ++col) {
                    if (!plain.empty()) plain += ' ';
                    plain += std::to_string(15 * col + 5 * s + row + 1);
                }
        EXPECT_EQ(f.at(2), plain) << "card " << f.at(1);
    }
}

TEST_F(PlayedByEar, AWrongMarkReadsAsDisqualification) {
    const std::vector<Fields> marks = all(2, "mark");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].at(1), "2");
    EXPECT_EQ(marks[0].at(5), "wrong");
    for (const Fields& f : all(2, "outcome")) EXPECT_EQ(f.at(2), f.at(1) == "2" ? "disqualified" : "") << "card " << f.at(1);
    for (const Fields& f : all(2, "banner")) EXPECT_EQ(f.at(2), f.at(1) == "2" ? "1" : "0") << "banner of card " << f.at(1);
    EXPECT_TRUE(all(2, "complete").empty());
    EXPECT_EQ(rowStarting(2, "Best:"), rowStarting(1, "Best:")) << "a disqualification keeps the best time";
    EXPECT_TRUE(rowShows(2, "Best:"));
}

// The bridge adds objects, not pixels: the program's window as it opens, without the
// bridge and with it after a whole reading of the tree.
TEST(AccessibilityBridge, LeavesThePictureAsItIs) {
    ASSERT_NE(*env("BINGO_PROGRAM"), '\0') << "BINGO_PROGRAM names the program under test";
    ASSERT_NE(*env("READ_SCREEN"), '\0') << "READ_SCREEN names the reader";
    desktop::XSession session;
    auto picture = [&session](desktop::WindowId w) {
        QImage last;  // two grabs alike: the window has painted and holds still
        for (int attempt = 0; attempt < 100; ++attempt) {
            QImage now = session.grab(w);
            if (!now.isNull() && now == last) return now;
            last = now;
            std::this_thread::sleep_for(100ms);
        }
        ADD_FAILURE() << "waited 10 s for the window to hold still";
        return QImage();
    };

    ASSERT_TRUE(desktop::enableScreenReader(false)) << "waited 20 s for the accessibility bus";
    QImage without;
    {
        const auto game = session.launch(env("BINGO_PROGRAM"));
        const desktop::WindowId w = session.waitForWindow("Orvel Bingo", 30s);
        ASSERT_NE(w, 0u) << "waited 30 s for a window \"Orvel Bingo\"";
        without = picture(w);
        EXPECT_TRUE(run(std::string(env("READ_SCREEN")) + " --absent").ok) << "the bridge was on";
    }
    ASSERT_TRUE(desktop::enableScreenReader(true));
    const auto game = session.launch(env("BINGO_PROGRAM"));
    const desktop::WindowId w = session.waitForWindow("Orvel Bingo", 30s);
    ASSERT_NE(w, 0u) << "waited 30 s for a window \"Orvel Bingo\"";
    const Output tree = run(env("READ_SCREEN"));
    ASSERT_TRUE(tree.ok);
    EXPECT_NE(tree.out.find("Card 4 bottom"), std::string::npos) << "the tree was not read whole";
    const QImage with = picture(w);
    ASSERT_EQ(with.size(), without.size());
    int differ = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) differ += with.pixel(x, y) != without.pixel(x, y);
    EXPECT_EQ(differ, 0) << "pixels differ with the bridge on";
}

}  // namespace
