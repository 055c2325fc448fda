#include "ui/qt/label_painter.h"

#include <QPainter>
#include <QString>
#include <algorithm>

namespace ui::qt {
namespace {

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int ceilDiv(int a, int b) { return -floorDiv(-a, b); }

int alignment(Align a) {
    switch (a) {
        case Align::Left: return Qt::AlignLeft;
        case Align::Center: return Qt::AlignHCenter;
        case Align::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

}  // namespace

QRect toPixels(const Rect& r) {
    const int left = floorDiv(r.left, twipsPerPixel), top = floorDiv(r.top, twipsPerPixel);
    return QRect(left, top, ceilDiv(r.right(), twipsPerPixel) - left, ceilDiv(r.bottom(), twipsPerPixel) - top);
}

QColor toQColor(Color c, const QPalette& palette) {
    switch (c.kind()) {
        case Color::Kind::Rgb: return QColor(c.red(), c.green(), c.blue());
        case Color::Kind::WindowBackground: return palette.color(QPalette::Active, QPalette::Base);
        case Color::Kind::WindowText: return palette.color(QPalette::Active, QPalette::Text);
        case Color::Kind::ButtonText: return palette.color(QPalette::Active, QPalette::ButtonText);
    }
    return Qt::black;
}

void paintLabel(QPainter& p, const Label& label, Fonts& fonts, const QPalette& palette) {
    QRect r = toPixels(label.rect());
    p.fillRect(r, toQColor(label.backColor(), palette));
    if (label.border() == Border::FixedSingle) {
        const QColor edge = toQColor(palette::windowText, palette);
        p.fillRect(r.left(), r.top(), r.width(), 1, edge);
        p.fillRect(r.left(), r.bottom(), r.width(), 1, edge);
        p.fillRect(r.left(), r.top(), 1, r.height(), edge);
        p.fillRect(r.right(), r.top(), 1, r.height(), edge);
        r.adjust(1, 1, -1, -1);
    }
    if (label.caption().empty() || !label.font()) return;

    const QString text = QString::fromLatin1(label.caption().data(), static_cast<qsizetype>(label.caption().size()));
    const int flags = alignment(label.alignment()) | Qt::AlignTop | Qt::TextSingleLine;
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setFont(fonts.get(*label.font()));
    if (label.enabled()) {
        p.setPen(toQColor(label.foreColor(), palette));
        p.drawText(r, flags, text);
    } else {  // engraved, as disabled text is drawn on the classic desktop
        p.setPen(palette.color(QPalette::Active, QPalette::Light));
        p.drawText(r.translated(1, 1), flags, text);
        p.setPen(palette.color(QPalette::Active, QPalette::Dark));
        p.drawText(r, flags, text);
    }
    p.restore();
}

void paintLine(QPainter& p, const Line& line, const QPalette& palette) {
    const QColor color = toQColor(line.color, palette);
    const QPoint a(floorDiv(line.x1, twipsPerPixel), floorDiv(line.y1, twipsPerPixel));
    const QPoint b(floorDiv(line.x2, twipsPerPixel), floorDiv(line.y2, twipsPerPixel));
    if (a.x() == b.x() || a.y() == b.y()) {  // both end points drawn, so outlines close
        p.fillRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                         QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
                   color);
        return;
    }
    p.save();
    p.setPen(QPen(color, 1.0));
    p.drawLine(a, b);
    p.restore();
}

}  // namespace ui::qt
