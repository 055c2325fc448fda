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
    const ui::Font title{ui::FontFace::ArialBlack, 3600, 900, true};
    const ui::Font version{ui::FontFace::ArialRoundedMTBold, 1200, 400, true};
    const ui::Font notice{ui::FontFace::ArialBlack, 1425, 900, true};
    auto caption = [](const ui::Label& l) { return QString::fromStdString(l.caption()); };
    auto back = [&pal](const ui::Label& l) { return colourOf(l.backColor(), pal); };

    ExpectedPicture e(QSize(968, 658), green);
    e.label(px({4080, -120, 6375, 975}), green, nullptr, "ORVEL BINGO", &title);
    e.label(px({9720, 480, 1815, 255}), green, nullptr, "Ver 1.01", &version, ui::Align::Left);
    e.label(px({120, 9240, 2175, 495}), green, nullptr, caption(form.Lblcopy), &notice, ui::Align::Left);
    e.label(px({10680, 9240, 3855, 495}), green, nullptr, caption(form.Lblwritten), &notice, ui::Align::Left);

    for (int k = 1; k <= 4; ++k) {
        const int x0 = 3480 * (k - 1);
        auto headers = [&] {
            for (int c = 0; c < 5; ++c) {
                const ui::Label& h = form.Lblbingo[5 * (k - 1) + c];
                e.label(px({840 + x0 + 480 * c, 1320, 495, 375}), back(h), nullptr, caption(h), &standard);
            }
        };
        auto cells = [&] {
            for (int i = 0; i < 75; ++i) {
                const int c = i / 15, s = (i % 15) / 5, rr = i % 5;
                const ui::Label& cell = form.cells(k)[i];
                e.label(px({840 + x0 + 480 * c, 1680 + 2160 * s + 360 * rr, 495, 375}), back(cell), &text,
                        caption(cell), &standard);
            }
        };
        if (k == 1) {  // card 1's headers lie in front of its cells, the others' behind
            cells();
            headers();
        } else {
            headers();
            cells();
        }
        const int b = 6 * (k - 1);
        const ui::Rect bars[5] = {{840, 3480, 2415, 375}, {840, 5640, 2415, 375}, {840, 7800, 2415, 375},
                                  {480, 1320, 375, 6855}, {3240, 1320, 375, 6855}};
        for (int n = 0; n < 5; ++n)
            e.label(px({bars[n].left + x0, bars[n].top, bars[n].width, bars[n].height}), back(form.Lblkehys[b + n]));
        // The banner's text shows only once it differs from its ground.
        const ui::Label& banner = form.Lblkehys[b + 5];
        const bool legible = colourOf(banner.foreColor(), pal) != back(banner);
        e.label(px({480 + x0, 960, 3135, 375}), back(banner), nullptr, legible ? caption(banner) : "", &standard);
        for (int s = 0; s < 3; ++s) {
            const int top = (1680 + 2160 * s) / 15, bottom = (3480 + 2160 * s) / 15;
            const int left = (840 + x0) / 15, right = (3240 + x0) / 15;
            e.line({left, top}, {left, bottom}, text);
            e.line({right, top}, {right, bottom}, text);
            if (k == 1 || s > 0) e.line({left, top}, {right, top}, text);
            e.line({left, bottom}, {right, bottom}, text);
        }
    }

    // The row of calls, wherever it stands, and the status rows in front of it.
    for (const ui::Label& call : form.Lblarv)
        if (call.visible())
            e.label(px({call.left(), 8280, 975, 375}), QColor(255, 255, 192), &text, caption(call), &standard);
    struct Status { const ui::Label* label; ui::Rect rect; ui::Align align; };
    const Status status[] = {
        {&form.Lbltime1, {5760, 8760, 855, 375}, ui::Align::Right},  {&form.Lbltime2, {6720, 8760, 735, 375}, ui::Align::Right},
        {&form.Lbltime3, {7560, 8760, 1215, 375}, ui::Align::Left},  {&form.Lblbest1, {5760, 9240, 855, 375}, ui::Align::Right},
        {&form.Lblbest2, {6720, 9240, 735, 375}, ui::Align::Right},  {&form.Lblbest3, {7560, 9240, 1215, 375}, ui::Align::Left},
        {&form.Lblnumbers1, {12000, 8760, 2055, 375}, ui::Align::Left}, {&form.Lblnumbers2, {11280, 8760, 615, 375}, ui::Align::Right},
    };
    for (const Status& s : status)
        if (s.label->visible()) e.label(px(s.rect), green, nullptr, caption(*s.label), &standard, s.align);

    // The one button up, in front of everything, with the focus.
    const QColor buttonText = pal.color(QPalette::ButtonText);
    if (form.Cmdstart.visible()) e.button(px({480, 8400, 13575, 495}), QColor(255, 255, 0), "Start", &buttonText);
    if (form.Cmdnew.visible()) e.button(px({2400, 9240, 1575, 495}), QColor(192, 192, 192), "New game", &buttonText);
    if (form.Cmdquit.visible()) e.button(px({13200, 120, 855, 375}), QColor(255, 0, 255), "Quit", &buttonText);
    return e;
}

}  // namespace bingo::test
