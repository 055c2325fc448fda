#pragma once
// The style of the three buttons: Fusion, but with the face filled flat in the button's
// own colour and a classic raised edge, since Fusion shades every face into a gradient,
// and the classic dotted focus mark, which Fusion shows only after a key has moved the focus.

#include <QProxyStyle>

namespace ui::qt {

class ButtonStyle : public QProxyStyle {
public:
    ButtonStyle();
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace ui::qt
