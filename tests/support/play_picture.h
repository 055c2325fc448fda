#pragma once
// The window at any moment of play, drawn here from the twips of the layout's formulas
// like the picture at load: the places and sizes are the test's own, while what play
// changes (captions, colours, which labels show, where the row of calls stands, which
// button is up) is read from the controls.

#include "support/expected_picture.h"

namespace bingo::test {

inline QColor colourOf(ui::Color c, const QPalette& pal) {
    switch (c.kind()) {
        case ui::Color::Kind::Rgb: return QColor(c.red(), c.green(), c.blue());
        case ui::Color::Kind::WindowBackground: return pal.color(QPalette::Base);
        case ui::Color::Kind::WindowText: return pal.color(QPalette::Text);
        case ui::Color::Kind::ButtonText: return pal.color(QPalette::ButtonText);
    }
    return {};
}

inline ExpectedPicture playPicture(const Frmbingo& form, const QPalette& pal) {
    const QColor text = pal.color(QPalette::Text), green(0, 192, 0);
    const ui::Font standard{};
    auto caption = [](const ui::Label& l) { return QString::fromStdString(l.caption()); };
    auto back = [&pal](const ui::Label& l) { return colourOf(l.backColor(), pal); };
    auto shown = [&](const ui::Label& l) { return Look{back(l), caption(l)}; };

    ExpectedPicture e(QSize(968, 658), green);
    drawTable(e, form, pal,
              {.cell = [&](int k, int i) { return shown(form.cells(k)[i]); },
               .header = [&](int k, int c) { return shown(form.Lblbingo[5 * (k - 1) + c]); },
               .bar = [&](int k, int n) { return back(form.Lblkehys[6 * (k - 1) + n]); },
               // The banner's text shows only once it differs from its ground.
               .banner = [&](int k) -> Look {
                   const ui::Label& banner = form.Lblkehys[6 * k - 1];
                   const bool legible = colourOf(banner.foreColor(), pal) != back(banner);
                   return {back(banner), legible ? caption(banner) : ""};
               }});

    // The row of calls, wherever it stands, and the status rows in front of it.
    for (const ui::Label& call : form.Lblarv)
        if (call.visible())
            e.label(px({call.left(), 8280, 975, 375}), QColor(255, 255, 192), &text, caption(call), &standard);
    struct Status { const ui::Label* label; ui::Rect rect; ui::Align align; };
    const Status status[] = {
        {&form.Lbltime1, {5760, 8760, 855, 375}, ui::Align::Right},
        {&form.Lbltime2, {6720, 8760, 735, 375}, ui::Align::Right},
        {&form.Lbltime3, {7560, 8760, 1215, 375}, ui::Align::Left},
        {&form.Lblbest1, {5760, 9240, 855, 375}, ui::Align::Right},
        {&form.Lblbest2, {6720, 9240, 735, 375}, ui::Align::Right},
        {&form.Lblbest3, {7560, 9240, 1215, 375}, ui::Align::Left},
        {&form.Lblnumbers1, {12000, 8760, 2055, 375}, ui::Align::Left},
        {&form.Lblnumbers2, {11280, 8760, 615, 375}, ui::Align::Right},
    };
    for (const Status& s : status)
        if (s.label->visible()) e.label(px(s.rect), green, nullptr, caption(*s.label), &standard, s.align);

    // The one button up, in front of everything, with the focus.
    const QColor buttonText = pal.color(QPalette::ButtonText);
    if (form.Cmdstart.visible()) e.button(startBar(), QColor(255, 255, 0), "Start", &buttonText);
    if (form.Cmdnew.visible()) e.button(px({2400, 9240, 1575, 495}), QColor(192, 192, 192), "New game", &buttonText);
    if (form.Cmdquit.visible()) e.button(px({13200, 120, 855, 375}), QColor(255, 0, 255), "Quit", &buttonText);
    return e;
}

}  // namespace bingo::test
