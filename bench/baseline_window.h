#pragma once
// The window the game is measured against: the game's size and table green, painted the
// way the game paints its background, and nothing on it.

#include <QColor>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "ui/layout.h"

namespace bench {

class BaselineWindow : public QWidget {
public:
    explicit BaselineWindow(bool caption = false) : caption_(caption) {
        setWindowTitle(QStringLiteral("Baseline"));
        resize(ui::FrmbingoControls::clientWidth / ui::twipsPerPixel,
               ui::FrmbingoControls::clientHeight / ui::twipsPerPixel);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        constexpr ui::Color green = ui::FrmbingoControls::background;
        QPainter p(this);
        p.fillRect(event->rect(), QColor(green.red(), green.green(), green.blue()));
        if (caption_) p.drawText(rect(), Qt::AlignCenter, windowTitle());
    }

private:
    bool caption_;
};

}  // namespace bench
