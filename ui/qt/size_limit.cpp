#include "ui/qt/size_limit.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "ui/qt/monitors.h"

namespace ui::qt {
namespace {

class SizeLimit final : public QObject {
public:
    SizeLimit(QWidget& window, QSize layout) : QObject(&window), window_(window), layout_(layout) {
        window.installEventFilter(this);
        watchMonitors(*this, [this] { update(); });
        update();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (sizedByWindowManager(window_)) return false;
        if (event->type() == QEvent::WindowStateChange) window_.setMaximumSize(limit_);  // restored: its own again
        if (event->type() == QEvent::Resize) {
            const QSize asked = window_.size(), allowed = asked.boundedTo(window_.maximumSize());
            if (allowed != asked) window_.resize(allowed);
        }
        return false;
    }

private:
    void update() {
        QSize largest = layout_;
        for (const Monitor& m : monitors()) largest = largest.expandedTo(m.geometry.size());
        limit_ = largest;
        // Qt would shrink a maximised or full-screen window to a lower limit of its own, and
        // so take its state away: the window manager alone is told until it is restored.
        if (sizedByWindowManager(window_))
            window_.windowHandle()->setMaximumSize(limit_);
        else
            window_.setMaximumSize(limit_);
    }

    QWidget& window_;
    QSize layout_;
    QSize limit_;
};

}  // namespace

void limitToLargestScreen(QWidget& window, QSize layout) { new SizeLimit(window, layout); }

bool sizedByWindowManager(const QWidget& window) {
    return window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

}  // namespace ui::qt
