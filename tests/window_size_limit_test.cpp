// However large another program asks the window to be, it stays within the largest
// screen (or its layout, where the screen is smaller), so its back buffer stays small.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "support/shown_window.h"

namespace bingo::test {
namespace {

const QSize layout(968, 658);

QSize largestScreenOrLayout() {
    QSize largest = layout;
    for (const QScreen* s : QGuiApplication::screens()) largest = largest.expandedTo(s->size());
    return largest;
}

TEST(WindowSizeLimit, TheLargestScreenBoundsEveryWayOfAskingForAHugeWindow) {
    ShownWindow w;
    const QSize limit = largestScreenOrLayout();
    EXPECT_EQ(w.window.maximumSize(), limit);

    struct Way {
        const char* how;
        void (*ask)(QWidget&, QSize);
    };
    const Way ways[] = {
        {"through the widget", [](QWidget& window, QSize s) { window.resize(s); }},
        // As a resize from outside arrives: the platform window reports the new size.
        {"through the platform window", [](QWidget& window, QSize s) { window.windowHandle()->resize(s); }},
    };
    for (const Way& way : ways) {
        way.ask(w.window, QSize(32767, 32767));
        QTest::qWait(50);
        EXPECT_EQ(w.window.size(), limit) << way.how;
        const QImage shot = w.shot();
        EXPECT_EQ(shot.size(), limit) << way.how;
        EXPECT_EQ(strayPixels(shot, QRect(QPoint(layout.width(), 0), QPoint(limit.width() - 1, limit.height() - 1)),
                              rgb(0, 192, 0))
                      .count,
                  0)
            << way.how << ": beyond the layout lies table green";
        w.window.resize(layout);
        QTest::qWait(50);
    }
}

}  // namespace
}  // namespace bingo::test
