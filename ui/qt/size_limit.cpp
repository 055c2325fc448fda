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
        if (event->type() == QEvent::WinIdChange) tell();
        if (event->type() == QEvent::Resize && !sizedByWindowManager(window_)) {
            const QSize asked = window_.size(), allowed = asked.boundedTo(limit_);
            if (allowed != asked) window_.resize(allowed);
        }
        return false;
    }

private:
    void update() {
        QSize largest = layout_;
        for (const Monitor& m : monitors()) largest = largest.expandedTo(m.geometry.size());
        limit_ = largest;
        tell();
    }

    // Only the window manager is told: the widget's own limit would make Qt shrink a
    // maximised window to it, and so take its state away.
    void tell() {
        if (QWindow* handle = window_.windowHandle()) handle->setMaximumSize(limit_);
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
