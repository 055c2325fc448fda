#include "ui/qt/size_limit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui::qt {
namespace {

class SizeLimit final : public QObject {
public:
    SizeLimit(QWidget& window, QSize layout) : QObject(&window), window_(window), layout_(layout) {
        window.installEventFilter(this);
        connect(qApp, &QGuiApplication::screenAdded, this, &SizeLimit::follow);
        connect(qApp, &QGuiApplication::screenRemoved, this, &SizeLimit::update);
        for (QScreen* screen : QGuiApplication::screens()) follow(screen);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            const QSize asked = window_.size(), allowed = asked.boundedTo(window_.maximumSize());
            if (allowed != asked) window_.resize(allowed);
        }
        return false;
    }

private:
    void follow(QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &SizeLimit::update);
        update();
    }

    void update() {
        QSize largest = layout_;
        for (const QScreen* screen : QGuiApplication::screens()) largest = largest.expandedTo(screen->size());
        // Qt takes the maximised or full-screen state from a window it shrinks to a lower
        // limit; such a window is its window manager's to fit to the screen.
        const Qt::WindowStates state = window_.windowState();
        window_.setMaximumSize(largest);
        if (window_.windowState() != state) window_.setWindowState(state);
    }

    QWidget& window_;
    QSize layout_;
};

}  // namespace

void limitToLargestScreen(QWidget& window, QSize layout) { new SizeLimit(window, layout); }

}  // namespace ui::qt
