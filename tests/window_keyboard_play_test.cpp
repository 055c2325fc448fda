// Keyboard play on the real widget: without assistive technology the keys on the cards do
// what they did before, nothing; with it, Return marks the current cell as a click does,
// and the picture shows the mark and nothing else. Qt's keyboard focus stays on the
// visible button either way.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "support/shown_window.h"
#include "ui/card_model.h"
#include "ui/number_text.h"
#include "ui/qt/accessible_node.h"
#include "ui/timings.h"

namespace bingo::test {
namespace {

struct KeyboardPlayOnTheWindow : ::testing::Test, ShownWindow {
    void SetUp() override {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTest::qWait(50);
        window.skipAhead(ui::timings::callInterval);  // the first call
        ASSERT_EQ(form.numbersgone, 1);
    }
    void TearDown() override { ui::qt::setAccessibleEventSink(previous); }
    static inline int told = 0;
    static void count(QAccessibleEvent*) { ++told; }
    ui::qt::AccessibleEventSink previous = nullptr;

    // The keys a player presses for the call on card 1, then the others' keys.
    void playTheCall() {
        for (char c : std::to_string(form.callnumber)) QTest::keyClick(QApplication::focusWidget(), c);
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_Left,
                          Qt::Key_Up, Qt::Key_L})
            QTest::keyClick(QApplication::focusWidget(), k);
    }
    int marks() const {
        int n = 0;
        for (int k = 1; k <= ui::card::cards; ++k)
            for (int i = 0; i < ui::card::cells; ++i) n += form.view().marked(k, i);
        return n;
    }
};

TEST_F(KeyboardPlayOnTheWindow, WithoutAssistiveTechnologyTheKeysChangeNothing) {
    ASSERT_FALSE(QAccessible::isActive());
    previous = ui::qt::setAccessibleEventSink(nullptr);
    ui::qt::setAccessibleEventSink(previous);  // Qt's own, which no one listens to
    const QImage before = shot();
    playTheCall();
    EXPECT_EQ(marks(), 0);
    EXPECT_EQ(QApplication::focusWidget(), window.qtButton(form.Cmdquit));
    const QImage after = shot();
    // The time may have moved on in between; the rest is as it was.
    const QRect time = px(form.Lbltime2.rect());
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) changed += !time.contains(x, y) && before.pixel(x, y) != after.pixel(x, y);
    EXPECT_EQ(changed, 0);
}

TEST_F(KeyboardPlayOnTheWindow, WithAssistiveTechnologyReturnMarksAsAClickDoesAndNothingElseShows) {
    ASSERT_NE(QAccessible::queryAccessibleInterface(&window), nullptr);
    previous = ui::qt::setAccessibleEventSink(count);  // as assistive technology, it listens
    const int cell = [&] {
        for (int i = 0; i < ui::card::cells; ++i)
            if (ui::numericValue(form.cells(1)[i].caption()) == form.callnumber) return i;
        return -1;
    }();
    const QImage before = shot();
    for (char c : std::to_string(form.callnumber)) QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(marks(), 1);
    EXPECT_TRUE(form.view().marked(1, cell));
    EXPECT_EQ(form.view().cellState(1, cell), ui::CellState::Marked);
    EXPECT_EQ(QApplication::focusWidget(), window.qtButton(form.Cmdquit)) << "the keyboard focus stays on the button";
    const QImage after = shot();
    const QRect mark = px(form.cells(1)[cell].rect()), time = px(form.Lbltime2.rect());
    int outside = 0, inside = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const bool differs = before.pixel(x, y) != after.pixel(x, y);
            if (mark.contains(x, y)) inside += differs;
            else outside += differs && !time.contains(x, y);
        }
    EXPECT_GT(inside, 0) << "the mark shows";
    EXPECT_EQ(outside, 0) << "nothing shows but the mark";
}

}  // namespace
}  // namespace bingo::test
