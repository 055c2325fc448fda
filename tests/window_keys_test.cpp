// The keyboard: Alt with a button's access key presses it only while it is visible, and
// the one visible button holds the focus. Keys go through Qt's shortcut handling.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "support/shown_window.h"

namespace bingo::test {
namespace {

struct WindowKeys : ::testing::Test, ShownWindow {
    void SetUp() override {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // As the platform delivers a key: to the focus widget, shortcuts tried first. A button
    // pressed by key shows itself down for 100 ms before it clicks.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused() ? focused() : &window, k, modifiers);
        QTest::qWait(200);
    }
    void alt(Qt::Key k) { key(k, Qt::AltModifier); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    QPushButton* qt(const ui::Button& b) const { return window.qtButton(b); }
    std::vector<bool> shown() const { return {form.Cmdstart.visible(), form.Cmdnew.visible(), form.Cmdquit.visible()}; }
};

TEST_F(WindowKeys, AtLoadOnlyAltSWorksAndStartHasTheFocus) {
    EXPECT_EQ(focused(), qt(form.Cmdstart));
    alt(Qt::Key_N);
    alt(Qt::Key_Q);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(form.Tmr1.enabled());
    EXPECT_FALSE(form.Tmr2.enabled());

    alt(Qt::Key_S);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(form.Tmr2.enabled());
    EXPECT_TRUE(qt(form.Cmdquit)->isVisible());
    EXPECT_FALSE(qt(form.Cmdstart)->isVisible());
}

TEST_F(WindowKeys, AfterStartAltQWorksAndAltSDoesNot) {
    alt(Qt::Key_S);
    ASSERT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(focused(), qt(form.Cmdquit));
    const auto seconds = form.seconds;
    alt(Qt::Key_S);
    alt(Qt::Key_N);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(form.Tmr2.enabled());
    EXPECT_EQ(form.seconds, seconds);

    alt(Qt::Key_Q);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(form.Tmr2.enabled());
    EXPECT_EQ(focused(), qt(form.Cmdnew));

    alt(Qt::Key_N);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(focused(), qt(form.Cmdstart));
}

// Hidden buttons take no focus: Tab has nowhere else to go, and a plain key presses nothing.
TEST_F(WindowKeys, TheVisibleButtonIsTheOnlyOneThatTakesTheFocus) {
    for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Backtab}) {
        key(k);
        EXPECT_EQ(focused(), qt(form.Cmdstart));
    }
    key(Qt::Key_Q);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    key(Qt::Key_Space);  // the focused button's own key
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(focused(), qt(form.Cmdquit));
}

}  // namespace
}  // namespace bingo::test
