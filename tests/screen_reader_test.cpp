// The cards and the row of calls as a screen reader reads them: from outside the program,
// over AT-SPI, while the program runs in an X server of its own. The test's own session
// bus, home and runtime directory come from run_isolated; the accessibility bus
// starts on demand, as a screen reader starts it when it asks for the screen reader to
// be enabled.
//
// BINGO_PROGRAM names the program; READ_SCREEN the AT-SPI client that reads its window.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <thread>

#include "desktop/screen_reading.h"
#include "desktop/x_session.h"
#include "game/frmbingo.h"
#include "ui/accessible_labels.h"
#include "ui/qt/label_painter.h"
#include "ui/timings.h"
#include "ui/version.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Node {
    std::string path, role, name, description;  // path: the names of the objects above it in the window
    QStringList states;
    QRect extents;
    bool has(const char* state) const { return states.contains(QLatin1String(state)); }
};

// On show: told showing, with words. The window's texts that come and go are never told
// hidden, as a reader would keep that; hidden, they have no words.
bool onShow(const Node& n) { return n.has("showing") && !n.name.empty(); }

std::vector<Node> parse(const std::string& text) {
    std::vector<Node> nodes;
    for (const QString& line : QString::fromStdString(text).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        if (f.size() != 6) continue;
        const QStringList e = f[5].split(',');
        nodes.push_back({f[0].toStdString(), f[1].toStdString(), f[2].toStdString(), f[3].toStdString(), f[4].split(','),
                         QRect(e.value(0).toInt(), e.value(1).toInt(), e.value(2).toInt(), e.value(3).toInt())});
    }
    return nodes;
}

// Runs the reader; its output, or a failure.
std::string runReader(const std::string& args) {
    const std::string command = std::string(std::getenv("READ_SCREEN")) + " " + args;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << command << " ended with status " << status << " (its message is on standard error)";
    return out;
}

class ScreenReader : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* program = std::getenv("BINGO_PROGRAM");
        ASSERT_NE(program, nullptr) << "BINGO_PROGRAM names the program under test";
        ASSERT_NE(std::getenv("READ_SCREEN"), nullptr) << "READ_SCREEN names the AT-SPI client";
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session";
        session = std::make_unique<desktop::XSession>();
        ASSERT_TRUE(desktop::enableScreenReader())
            << "the session bus did not start the accessibility bus (org.a11y.Bus) within 20 s";
        game = session->launch(program);
        window = session->waitForWindow("Orvel Bingo", 30s);
        ASSERT_NE(window, 0u) << "no window titled \"Orvel Bingo\" on " << session->display() << " within 30 s";
    }

    static void TearDownTestSuite() {
        game.reset();
        session.reset();
    }

    void SetUp() override {
        if (!window || !game->running()) GTEST_SKIP() << "the program is not running";
    }

    static std::vector<Node> read() { return parse(runReader("")); }

    // Reads until `done` holds or `timeout` runs out, then once more: a reading takes a
    // while, and a change that fell into one may show in only some of its lines.
    template <class Pred>
    static std::vector<Node> readUntil(Pred done, std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (!done(read()) && Clock::now() < deadline) std::this_thread::sleep_for(100ms);
        return read();
    }

    // Cell i of card k, found in its sub-card's table by row and column.
    static const Node& cell(const std::vector<Node>& nodes, int k, int i) {
        const char* const places[] = {"top", "middle", "bottom"};
        const std::string card = "Card " + std::to_string(k);
        const std::string table = card + " / " + card + " " + places[(i % 15) / 5];
        std::vector<const Node*> cells;
        for (const Node& n : nodes)
            if (n.path == table && n.role == "table cell") cells.push_back(&n);
        const auto at = static_cast<std::size_t>(5 * (i % 5) + i / 15);
        if (at < cells.size()) return *cells[at];
        static const Node missing{"", "", "(missing)", "", {}, {}};
        ADD_FAILURE() << "the reader gave " << cells.size() << " cells in " << table << ", none for cell " << i;
        return missing;
    }
    // The card's one text, its banner: "Disqualified" while it shows.
    static const Node& banner(const std::vector<Node>& nodes, int k) {
        static const Node missing{"", "", "(missing)", "", {}, {}};
        for (const Node& n : nodes)
            if (n.path == "Card " + std::to_string(k) && n.role == "label") return n;
        ADD_FAILURE() << "card " << k << " has no banner";
        return missing;
    }
    // The object called `name` right below the object at `path`; one that says so when missing.
    static const Node& named(const std::vector<Node>& nodes, const std::string& path, std::string_view name) {
        static const Node missing{"", "", "(missing)", "", {}, {}};
        for (const Node& n : nodes)
            if (n.path == path && n.name == name) return n;
        return missing;
    }
    static const Node& startingWith(const std::vector<Node>& nodes, const std::string& words) {
        static const Node missing{"", "", "(missing)", "", {}, {}};
        for (const Node& n : nodes)
            if (n.path.empty() && n.name.rfind(words, 0) == 0) return n;
        return missing;
    }
    // The object right below the window whose whole name `words` matches, into `m`.
    static const Node& matching(const std::vector<Node>& nodes, const std::regex& words, std::smatch& m) {
        static const Node missing{"", "", "(missing)", "", {}, {}};
        for (const Node& n : nodes)
            if (n.path.empty() && std::regex_match(n.name, m, words)) return n;
        m = {};
        return missing;
    }
    static std::vector<std::string> calls(const std::vector<Node>& nodes) {
        std::vector<std::string> on;
        for (const Node& n : nodes)
            if (n.path == "Calls") on.push_back(n.name);
        return on;
    }

    // The cell of card k the reader names `name`.
    static int cellNamed(const std::vector<Node>& nodes, int k, const std::string& name) {
        for (int i = 0; i < 75; ++i)
            if (cell(nodes, k, i).name == name) return i;
        return -1;
    }

    static inline std::unique_ptr<desktop::XSession> session;
    static inline std::unique_ptr<desktop::ChildProcess> game;
    static inline desktop::WindowId window = 0;
    static inline bingo::DefaultRandom random;
    static inline bingo::Frmbingo form{random};  // the window's layout, as loaded
};

TEST_F(ScreenReader, ReadsTheCardsAsTheyAreShown) {
    const std::vector<Node> nodes = read();
    std::vector<std::string> heard;
    for (const Node& n : nodes)
        if (n.path.empty() && n.role == "label" && onShow(n)) heard.push_back(n.name);
    EXPECT_EQ(heard, (std::vector<std::string>{"ORVEL BINGO", std::string("Ver ") + ui::version, "Freeware", "Written by Orvel"}));

    int cells = 0;
    for (int k = 1; k <= 4; ++k)
        for (int i = 0; i < 75; ++i) {
            const Node& n = cell(nodes, k, i);
            cells += n.name == std::to_string(i + 1) && n.description == "not marked" && !n.has("sensitive") &&
                     n.has("showing");
        }
    EXPECT_EQ(cells, 300) << "every cell reads its number, dimmed and not marked";
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(onShow(banner(nodes, k))) << "banner of card " << k;
    EXPECT_TRUE(calls(nodes).empty());

    const Node& first = cell(nodes, 1, 0);
    const QRect painted = ui::qt::toPixels(form.Lblnum[0].rect());
    EXPECT_EQ(first.extents, painted.translated(session->clientArea(window).topLeft()));
}

TEST_F(ScreenReader, ReadsTheRowOfCallsAndTheMarks) {
    runReader("--press Start");
    const auto pressed = Clock::now();
    auto playing = [](const std::vector<Node>& nodes) { return onShow(startingWith(nodes, "Time:")); };
    const std::vector<Node> started = readUntil(playing, 5s);
    ASSERT_TRUE(playing(started)) << "waited 5 s for Start to show the time";
    EXPECT_TRUE(cell(started, 1, 0).has("sensitive"));

    // Calls go on every interval while the reader reads: a slow reading may already hold
    // the second, so only the first is waited for, and the counts are read as they come.
    std::this_thread::sleep_until(pressed + ui::timings::callInterval);
    const std::regex callWords(R"(([BINGO]) (\d+))");
    auto called = [&](const std::vector<Node>& nodes) {
        const std::vector<std::string> on = calls(nodes);
        return !on.empty() && std::all_of(on.begin(), on.end(), [&](const std::string& c) {
            return std::regex_match(c, callWords);
        });
    };
    const std::vector<Node> afterCall = readUntil(called, 10s);
    ASSERT_TRUE(called(afterCall)) << "waited 10 s for a call in the list \"Calls\"";
    std::smatch m;
    const Node& count = matching(afterCall, std::regex(R"(Time: \d+ seconds, (\d+) numbers gone)"), m);
    ASSERT_FALSE(m.empty()) << "no status bar \"Time: <t> seconds, <n> numbers gone\" in the window";
    EXPECT_GE(std::stoi(m[1]), 1) << count.name;
    EXPECT_TRUE(onShow(count));

    const std::string call = calls(afterCall)[0];
    std::regex_match(call, m, callWords);
    const std::string number = m[2];
    const int hit = cellNamed(afterCall, 1, number);
    ASSERT_GE(hit, 0) << "card 1 has no " << number;
    session->click(cell(afterCall, 1, hit).extents.center());
    auto marked = [&](const std::vector<Node>& nodes) { return cell(nodes, 1, hit).description == "marked"; };
    EXPECT_TRUE(marked(readUntil(marked, 5s))) << "waited 5 s for the called number to read as marked";

    // A cell of card 2 whose number is not in the row of calls.
    int wrong = 0;
    for (const std::vector<std::string> on = calls(afterCall); wrong < 75; ++wrong) {
        const std::string name = cell(afterCall, 2, wrong).name;
        if (std::none_of(on.begin(), on.end(), [&](const std::string& c) { return c.substr(2) == name; })) break;
    }
    session->click(cell(afterCall, 2, wrong).extents.center());
    auto ended = [&](const std::vector<Node>& nodes) { return cell(nodes, 2, wrong).description == "wrong"; };
    const std::vector<Node> end = readUntil(ended, 5s);
    ASSERT_TRUE(ended(end)) << "waited 5 s for the wrong mark to read as wrong";
    EXPECT_TRUE(onShow(banner(end, 2))) << "card 2's banner does not read";
    EXPECT_EQ(banner(end, 2).name, ui::bannerWords);
    EXPECT_FALSE(onShow(banner(end, 1)));
    EXPECT_EQ(named(end, "", "Card 2").description, "disqualified");
    EXPECT_EQ(cell(end, 1, hit).description, "marked");
    for (int k = 2; k <= 4; ++k) {
        const int missed = cellNamed(end, k, number);
        ASSERT_GE(missed, 0);
        EXPECT_EQ(cell(end, k, missed).description, "called but missed") << "card " << k;
    }
}

}  // namespace
