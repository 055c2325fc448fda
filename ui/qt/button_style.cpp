/*
 * Draws push buttons through Fusion in steps. drawControl() hides the focus from Fusion and lets
 * it draw the button; Fusion calls back through the proxy into drawPrimitive() for the panel,
 * which gets a flat face and bevel. The focus mark then goes on top, and other elements pass to
 * Fusion unchanged.
 */
#include "ui/qt/button_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

namespace ui::qt {
namespace {

// The focus mark lies this far inside the button: within its edge, around the caption.
constexpr int focusInset = 3;

// Every other pixel of the rectangle's outline, from its top-left corner on.
void drawFocusMark(QPainter* painter, const QRect& r, const QColor& color) {
    // Counting from the top-left corner carries the pattern round corners: in a rectangle 10 wide
    // the top-right pixel, at 9, stays blank and the one below it, at 10, is a dot.
    auto dot = [&](int x, int y) {
        if ((x - r.left() + y - r.top()) % 2 == 0) painter->fillRect(x, y, 1, 1, color);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        dot(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        dot(r.right(), y);
    }
}

}  // namespace

// QProxyStyle takes ownership of the Fusion style it is given.
ButtonStyle::ButtonStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ButtonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    if (element != PE_PanelButtonCommand) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QBrush face = option->palette.brush(QPalette::Button);
    const bool down = option->state & (State_Sunken | State_On);
    // qDrawWinButton() fills the inside only when it is handed a brush.
    qDrawWinButton(painter, option->rect, option->palette, down, &face);
}

void ButtonStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !button) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The option is const, so the flag is cleared in a copy; the original still tells below
    // whether to draw the mark.
    QStyleOptionButton unfocused = *button;
    unfocused.state &= ~State_HasFocus;
    QProxyStyle::drawControl(element, &unfocused, painter, widget);
    if (button->state & State_HasFocus)
        drawFocusMark(painter, button->rect.adjusted(focusInset, focusInset, -focusInset, -focusInset),
                      button->palette.color(QPalette::ButtonText));
}

}  // namespace ui::qt
