#include "ui/qt/button_style.h"

#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

namespace ui::qt {

ButtonStyle::ButtonStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ButtonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    if (element != PE_PanelButtonCommand) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QBrush face = option->palette.brush(QPalette::Button);
    const bool down = option->state & (State_Sunken | State_On);
    qDrawWinButton(painter, option->rect, option->palette, down, &face);
}

}  // namespace ui::qt
