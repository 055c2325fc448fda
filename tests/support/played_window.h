#pragma once
// The game's window shown on the offscreen platform while a test plays on the virtual
// clock: the real clock is held back, so only the test moves the game. It tells what is
// on the screen (the window's backing store, as the binding's repaints left it), what a
// full repaint of the same state looks like, and which region the window and its buttons
// painted since the test last looked.

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <stdexcept>

#include "support/fuzz_events.h"
#include "support/shown_window.h"
#include "support/table.h"
#include "ui/qt/bingo_window.h"

namespace bingo::test {

class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& window) : window_(window) {
        window.installEventFilter(this);
        for (QPushButton* b : window.findChildren<QPushButton*>()) b->installEventFilter(this);
    }
    const QRegion& painted() const { return painted_; }
    void reset() { painted_ = QRegion(); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(receiver);
            painted_ += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(&window_, QPoint()));
        }
        return false;
    }

private:
    QWidget& window_;
    QRegion painted_;
};

struct PlayedWindow : Table {
    ui::qt::BingoWindow window{form};
    PaintRecorder paints{window};

    PlayedWindow() {
        window.skipAhead(-std::chrono::hours(24));  // the real clock a day behind the game's
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) throw std::runtime_error("window not active");
        settle();
    }

    // What the window does after every event, then Qt's paint events.
    void settle() {
        window.catchUp();
        for (int round = 0; round < 3; ++round) QApplication::processEvents();
    }

    // One event as the window's event loop delivers it.
    void deliver(const Event& e) {
        if (const auto* a = std::get_if<Advance>(&e)) advance(a->by);
        if (const auto* p = std::get_if<Press>(&e)) press(*form.buttons()[static_cast<std::size_t>(p->button)]);
        if (const auto* c = std::get_if<ClickCell>(&e)) click(c->card, c->cell);
        if (const auto* c = std::get_if<ClickAt>(&e)) clickAt(c->x, c->y);
        settle();
    }

    // The pixels on the screen, and a full repaint of the window as it stands.
    QImage screen() const {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage fullRepaint() {
        QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QApplication::processEvents();
        return image;
    }
};

}  // namespace bingo::test
