// The window's wake-ups on Qt's own timer, in real time: every one finds a tick due. The
// scheduler's wait, in microseconds, becomes a timer interval in whole milliseconds; a
// wake-up that comes before the tick finds nothing to deliver, and the window then sets a
// timer of no length and spins until the tick is due.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <chrono>

#include "support/shown_window.h"
#include "ui/timings.h"

namespace bingo::test {
namespace {

using namespace std::chrono_literals;

// Counts the firings of the window's wake-up timer and those that delivered no tick: the
// ticks delivered are read as the timer event arrives and again once the window has
// handled its timeout.
class WakeRecord : public QObject {
public:
    WakeRecord(QTimer& wake, const ui::Scheduler& scheduler) : scheduler_(scheduler) {
        wake.installEventFilter(this);
        connect(&wake, &QTimer::timeout, this, [this] {
            ++wakes;
            if (scheduler_.ticksDelivered() == before_) ++empty;
        });
    }
    int wakes = 0, empty = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) before_ = scheduler_.ticksDelivered();
        return false;
    }

private:
    const ui::Scheduler& scheduler_;
    long long before_ = -1;
};

TEST(WakeUps, EveryWakeUpOfTheRealTimerFindsATickDue) {
    ShownWindow w;
    const QList<QTimer*> timers = w.window.findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(timers.size(), 1) << "the window has one wake-up timer";
    WakeRecord record(*timers.front(), w.form.scheduler);

    QTest::qWait(2500);  // waiting: the shuffle in bursts
    const int waiting = record.wakes;
    w.window.qtButton(w.form.Cmdstart)->click();
    // Just before the first call that glides.
    w.window.skipAhead(ui::FrmbingoControls::firstGlidingCall * ui::timings::callInterval - 500ms);
    QTest::qWait(2000);

    EXPECT_GE(waiting, 2) << "the waiting window did not wake";
    EXPECT_GT(w.form.Tmr4.ticks(), 5) << "no glide";
    EXPECT_GE(record.wakes - waiting, 10) << "the playing window woke too seldom to tell";
    EXPECT_EQ(record.empty, 0) << record.empty << " of " << record.wakes << " wake-ups came before anything was due";
}

}  // namespace
}  // namespace bingo::test
