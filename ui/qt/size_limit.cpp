#include "ui/qt/size_limit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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
        if (event->type() == QEvent::WindowStateChange && !maximised()) tell();
        if (event->type() == QEvent::Resize) {
            const QSize asked = window_.size(), allowed = asked.boundedTo(limit_);
            if (allowed != asked && !maximised()) window_.resize(allowed);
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
        limit_ = largest;
        tell();
    }

    // Qt would shrink a maximised or full-screen window to a lower limit, and so take its
    // state away: the window manager alone is told until the window is restored.
    void tell() {
        if (maximised())
            window_.windowHandle()->setMaximumSize(limit_);
        else
            window_.setMaximumSize(limit_);
    }

    bool maximised() const {
        return window_.windowHandle() && window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    }

    QWidget& window_;
    QSize layout_;
    QSize limit_;
};

}  // namespace

void limitToLargestScreen(QWidget& window, QSize layout) { new SizeLimit(window, layout); }

}  // namespace ui::qt
