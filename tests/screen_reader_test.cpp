// The cards and the row of calls as a screen reader reads them: from outside the program,
// over AT-SPI, while the program runs in an X server of its own. The test's own session
// bus comes from dbus-run-session; the accessibility bus starts on demand, as a screen
// reader starts it when it asks for the screen reader to be enabled.
//
// BINGO_PROGRAM names the program; READ_SCREEN the AT-SPI client that reads its window.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <thread>

#include "desktop/x_session.h"
#include "game/frmbingo.h"
#include "ui/accessible_labels.h"
#include "ui/number_text.h"
#include "ui/qt/label_painter.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Node {
    std::string role, name, description;
    QStringList states;
    QRect extents;
    bool has(const char* state) const { return states.contains(QLatin1String(state)); }
};

std::vector<Node> parse(const std::string& text) {
    std::vector<Node> nodes;
    for (const QString& line : QString::fromStdString(text).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        if (f.size() != 5) continue;
        const QStringList e = f[4].split(',');
        nodes.push_back({f[0].toStdString(), f[1].toStdString(), f[2].toStdString(), f[3].split(','),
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
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << " failed";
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
        desktop::ChildProcess enable({"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                      "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                                      "string:ScreenReaderEnabled", "variant:boolean:true"});
        const auto enabled = enable.waitFor(20s);
        ASSERT_TRUE(enabled && WIFEXITED(*enabled) && WEXITSTATUS(*enabled) == 0) << "no accessibility bus";
        game = session->launch(program);
        window = session->waitForWindow("Orvel Bingo", 30s);
        ASSERT_NE(window, 0u) << "no window titled \"Orvel Bingo\"";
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

    // The position of a label among the window's children: they come in reading order.
    static std::size_t indexOf(const ui::Label& label) {
        const auto order = ui::readingOrder(form);
        for (std::size_t k = 0; k < order.size(); ++k)
            if (order[k].label == &label) return k;
        return order.size();
    }
    static const Node& nodeOf(const std::vector<Node>& nodes, const ui::Label& label) { return nodes.at(indexOf(label)); }

    // The cell of card k the reader names `name`.
    static int cellNamed(const std::vector<Node>& nodes, int k, const std::string& name) {
        for (int i = 0; i < 75; ++i)
            if (nodeOf(nodes, form.cells(k)[i]).name == name) return i;
        return -1;
    }

    static inline std::unique_ptr<desktop::XSession> session;
    static inline std::unique_ptr<desktop::ChildProcess> game;
    static inline desktop::WindowId window = 0;
    static inline bingo::DefaultRandom random;
    static inline bingo::Frmbingo form{random};  // the window's layout and reading order, as loaded
};

TEST_F(ScreenReader, ReadsTheCardsAsTheyAreShown) {
    const std::vector<Node> nodes = read();
    std::vector<std::string> heard, expected;
    for (const Node& n : nodes)
        if (n.role == "label" && n.has("showing")) heard.push_back(n.name);
    for (const ui::AccessibleLabel& e : ui::readingOrder(form)) {
        const bool banner = e.label->caption() == "D I S Q U A L I F I E D";  // white on white at load
        if (e.label->visible() && !banner) expected.push_back(e.label->caption());
    }
    EXPECT_EQ(heard, expected);

    int cells = 0;
    for (int k = 1; k <= 4; ++k)
        for (int i = 0; i < 75; ++i) {
            const Node& n = nodeOf(nodes, form.cells(k)[i]);
            cells += n.description == "not marked" && !n.has("sensitive") && n.has("showing");
        }
    EXPECT_EQ(cells, 300) << "every cell reads dimmed and not marked";

    const Node& first = nodeOf(nodes, form.Lblnum[0]);
    const QRect painted = ui::qt::toPixels(form.Lblnum[0].rect());
    EXPECT_EQ(first.extents, painted.translated(session->clientArea(window).topLeft()));
}

TEST_F(ScreenReader, ReadsTheRowOfCallsAndTheMarks) {
    runReader("--press Start");
    const auto pressed = Clock::now();
    auto playing = [](const std::vector<Node>& nodes) { return nodeOf(nodes, form.Lbltime1).has("showing"); };
    const std::vector<Node> started = readUntil(playing, 5s);
    ASSERT_TRUE(playing(started)) << "Start was not pressed";
    EXPECT_TRUE(nodeOf(started, form.Lblnum[0]).has("sensitive"));

    std::this_thread::sleep_until(pressed + 6s);
    const std::regex callText(R"(([BINGO]) - (\d+))");
    auto called = [&](const std::vector<Node>& nodes) {
        const Node& row = nodeOf(nodes, form.Lblarv[0]);
        return row.has("showing") && std::regex_match(row.name, callText);
    };
    const std::vector<Node> afterCall = readUntil(called, 10s);
    ASSERT_TRUE(called(afterCall)) << "no call in the row: " << nodeOf(afterCall, form.Lblarv[0]).name;
    EXPECT_FALSE(nodeOf(afterCall, form.Lblarv[1]).has("showing"));
    EXPECT_EQ(nodeOf(afterCall, form.Lblnumbers2).name, " 1");
    EXPECT_TRUE(nodeOf(afterCall, form.Lblnumbers1).has("showing"));

    std::smatch m;
    const std::string call = nodeOf(afterCall, form.Lblarv[0]).name;
    std::regex_match(call, m, callText);
    const std::string number = ui::numberText(std::stoi(m[2]));
    const int hit = cellNamed(afterCall, 1, number);
    ASSERT_GE(hit, 0) << "card 1 has no " << number;
    session->click(nodeOf(afterCall, form.Lblnum[hit]).extents.center());
    auto marked = [&](const std::vector<Node>& nodes) { return nodeOf(nodes, form.Lblnum[hit]).description == "marked"; };
    EXPECT_TRUE(marked(readUntil(marked, 5s))) << "the called number did not read as marked";

    const int wrong = cellNamed(afterCall, 2, number) == 0 ? 1 : 0;
    session->click(nodeOf(afterCall, form.Lblnum1[wrong]).extents.center());
    auto ended = [&](const std::vector<Node>& nodes) { return nodeOf(nodes, form.Lblnum1[wrong]).description == "wrong"; };
    const std::vector<Node> end = readUntil(ended, 5s);
    ASSERT_TRUE(ended(end)) << "the wrong mark did not read as wrong";
    EXPECT_TRUE(nodeOf(end, form.Lblkehys[11]).has("showing")) << "card 2's banner does not read";
    EXPECT_FALSE(nodeOf(end, form.Lblkehys[5]).has("showing"));
    EXPECT_EQ(nodeOf(end, form.Lblnum[hit]).description, "marked");
    for (int k = 2; k <= 4; ++k) {
        const int missed = cellNamed(end, k, number);
        ASSERT_GE(missed, 0);
        EXPECT_EQ(nodeOf(end, form.cells(k)[missed]).description, "called but missed") << "card " << k;
    }
}

}  // namespace
