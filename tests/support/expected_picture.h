#pragma once
// The window as it opens, drawn here from the twips of the layout's formulas: fills,
// borders and outlines in stacking order, and the zones where caption glyphs may lie,
// which a comparison leaves free. At any device pixel ratio a logical pixel of the
// picture stands for the whole block of device pixels it covers.

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <functional>
#include <string>
#include <vector>

#include "game/frmbingo.h"
#include "support/shown_window.h"
#include "ui/qt/fonts.h"
#include "ui/version.h"

namespace bingo::test {

class ExpectedPicture {
public:
    ExpectedPicture(QSize size, QColor table) : image_(size, QImage::Format_RGB32), free_(size, QImage::Format_Grayscale8) {
        image_.fill(table);
        free_.fill(0);
    }

    // A label: its fill and border cover what lies behind, its caption leaves a zone free.
    void label(QRect r, QColor back, const QColor* border = nullptr, const QString& caption = {},
               const ui::Font* font = nullptr, ui::Align align = ui::Align::Center) {
        fill(r, back);
        if (border) {
            for (QRect edge : {QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.bottom(), r.width(), 1),
                               QRect(r.left(), r.top(), 1, r.height()), QRect(r.right(), r.top(), 1, r.height())})
                fill(edge, *border);
            r.adjust(1, 1, -1, -1);
        }
        if (caption.isEmpty()) return;
        const QFontMetrics fm(ui::qt::Fonts::make(*font));
        const int advance = fm.horizontalAdvance(caption);
        const int x = align == ui::Align::Left    ? r.left()
                      : align == ui::Align::Right ? r.right() + 1 - advance
                                                  : r.left() + (r.width() - advance) / 2;
        const QRect ink = fm.boundingRect(caption);  // relative to the pen on the baseline
        const int margin = 2;                        // antialiasing
        QRect zone(QPoint(x + std::min(0, ink.left()) - margin, r.top()),
                   QPoint(x + std::max(advance, ink.right()) + margin, r.top() + fm.height() + margin));
        zone &= r & image_.rect();
        QPainter(&free_).fillRect(zone, Qt::white);
        zones_.push_back({zone, back});
    }

    // A button in front: its face, leaving its edge and its caption to the style, and
    // with the focus the dotted mark three pixels inside, every other pixel from its corner.
    void button(const QRect& r, QColor face, const QString& caption, const QColor* focusMark) {
        fill(r, face);
        leaveFree(QRect(r.left(), r.top(), r.width(), 2));
        leaveFree(QRect(r.left(), r.bottom() - 1, r.width(), 2));
        leaveFree(QRect(r.left(), r.top(), 2, r.height()));
        leaveFree(QRect(r.right() - 1, r.top(), 2, r.height()));
        const int captionWidth = QFontMetrics(ui::qt::Fonts::buttonFont()).horizontalAdvance(caption) + 8;
        const QRect text(r.center().x() - captionWidth / 2, r.top(), captionWidth, r.height());
        leaveFree(text & r.adjusted(4, 4, -4, -4));
        if (!focusMark) return;
        const QRect m = r.adjusted(3, 3, -3, -3);
        QPainter paint(&image_);
        for (int y = m.top(); y <= m.bottom(); ++y)
            for (int x = m.left(); x <= m.right(); ++x)
                if ((y == m.top() || y == m.bottom() || x == m.left() || x == m.right()) &&
                    (x - m.left() + y - m.top()) % 2 == 0)
                    paint.fillRect(x, y, 1, 1, *focusMark);
    }

    // A line of the outlines, both end points included.
    void line(QPoint a, QPoint b, QColor color) { fill(QRect(a, b), color); }

    void fill(const QRect& r, QColor color) {
        QPainter(&image_).fillRect(r, color);
        QPainter(&free_).fillRect(r, Qt::black);
        for (auto& z : zones_) z.area = z.area.subtracted(QRegion(r));
    }
    void leaveFree(const QRect& r) { QPainter(&free_).fillRect(r, Qt::white); }

    const QImage& image() const { return image_; }
    bool isFree(int x, int y) const { return qGray(free_.pixel(x, y)) != 0; }

    // The caption zones still in sight, each with the ground its glyphs are drawn on.
    struct Zone {
        QRegion area;
        QColor ground;
    };
    const std::vector<Zone>& zones() const { return zones_; }

    // The device pixels of `shot` that differ from the picture outside the free zones:
    // how many, and the first few.
    std::pair<int, std::string> mismatches(const QImage& shot) const {
        const int ratio = static_cast<int>(shot.devicePixelRatio());
        int wrong = 0;
        std::string first;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const int lx = x / ratio, ly = y / ratio;
                const QRgb want = image_.pixel(lx, ly) & 0xffffff, seen = shot.pixel(x, y) & 0xffffff;
                if (!isFree(lx, ly) && seen != want && wrong++ < 8)
                    first += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + hex(seen) + " not " + hex(want);
            }
        return {wrong, first};
    }

private:
    QImage image_, free_;
    std::vector<Zone> zones_;
};

// The Start bar's rectangle; its edge and caption belong to the style.
inline QRect startBar() { return px({480, 8400, 13575, 495}); }

// What a label of the cards shows: its ground and its caption (none where its text
// cannot be seen).
struct Look {
    QColor back;
    QString caption;
};

// Asked of the caller for each card k (1-4): cell i, header of column c, bar n (0-4 under
// the sub-cards and at the sides, in the order of the frame's elements) and the banner.
struct CardLooks {
    std::function<Look(int k, int i)> cell;
    std::function<Look(int k, int c)> header;
    std::function<QColor(int k, int n)> bar;
    std::function<Look(int k)> banner;
};

// The title and notices, and the four cards with their frames and outlines, each at its
// place; what the cards show comes from `looks`.
inline void drawTable(ExpectedPicture& e, const Frmbingo& form, const QPalette& pal, const CardLooks& looks) {
    const QColor text = pal.color(QPalette::Text), green(0, 192, 0);
    const ui::Font standard{};
    const ui::Font title{ui::FontFace::ArialBlack, 3600, 900, true};
    const ui::Font version{ui::FontFace::ArialRoundedMTBold, 1200, 400, true};
    const ui::Font notice{ui::FontFace::ArialBlack, 1425, 900, true};

    // The title, cut off above the client area, and the version in front of it.
    e.label(px({4080, -120, 6375, 975}), green, nullptr, "ORVEL BINGO", &title);
    e.label(px({9720, 480, 1815, 255}), green, nullptr, QStringLiteral("Ver ") + ui::version, &version, ui::Align::Left);
    e.label(px({120, 9240, 2175, 495}), green, nullptr, QString::fromStdString(form.Lblcopy.caption()), &notice,
            ui::Align::Left);
    e.label(px({10680, 9240, 3855, 495}), green, nullptr, QString::fromStdString(form.Lblwritten.caption()), &notice,
            ui::Align::Left);

    for (int k = 1; k <= ui::card::cards; ++k) {
        const int x0 = 3480 * (k - 1);
        auto headers = [&] {
            for (int c = 0; c < 5; ++c) {
                const Look l = looks.header(k, c);
                e.label(px({840 + x0 + 480 * c, 1320, 495, 375}), l.back, nullptr, l.caption, &standard);
            }
        };
        auto cells = [&] {
            for (int i = 0; i < ui::card::cells; ++i) {
                const int c = i / 15, s = (i % 15) / 5, rr = i % 5;
                const Look l = looks.cell(k, i);
                e.label(px({840 + x0 + 480 * c, 1680 + 2160 * s + 360 * rr, 495, 375}), l.back, &text, l.caption,
                        &standard);
            }
        };
        if (k == 1) {  // card 1's headers lie in front of its cells, the others' behind
            cells();
            headers();
        } else {
            headers();
            cells();
        }
        const ui::Rect bars[5] = {{840, 3480, 2415, 375}, {840, 5640, 2415, 375}, {840, 7800, 2415, 375},
                                  {480, 1320, 375, 6855}, {3240, 1320, 375, 6855}};
        for (int n = 0; n < 5; ++n)
            e.label(px({bars[n].left + x0, bars[n].top, bars[n].width, bars[n].height}), looks.bar(k, n));
        const Look banner = looks.banner(k);
        e.label(px({480 + x0, 960, 3135, 375}), banner.back, nullptr, banner.caption, &standard);
        for (int s = 0; s < 3; ++s) {
            const int top = (1680 + 2160 * s) / 15, bottom = (3480 + 2160 * s) / 15;
            const int left = (840 + x0) / 15, right = (3240 + x0) / 15;
            e.line({left, top}, {left, bottom}, text);
            e.line({right, top}, {right, bottom}, text);
            if (k == 1 || s > 0) e.line({left, top}, {right, top}, text);
            e.line({left, bottom}, {right, bottom}, text);
        }
    }
}

inline ExpectedPicture loadPicture(const Frmbingo& form, const QPalette& pal) {
    const QColor base = pal.color(QPalette::Base);
    const QColor white(255, 255, 255), green(0, 192, 0), yellow(255, 255, 0);
    const char* letters = "BINGO";

    ExpectedPicture e(QSize(968, 658), green);
    drawTable(e, form, pal,
              {.cell = [&](int k, int i) -> Look {
                   return {i == 0 && k != 4 ? white : base, k == 2 && i == 1 ? "  2" : " " + QString::number(i + 1)};
               },
               .header = [&](int k, int c) -> Look {
                   const int n = 5 * (k - 1) + c;
                   QString caption = QString(" ") + letters[c];
                   if (n == 6 || n == 11) caption = "  I";
                   if (n == 8) caption = "G";
                   return {white, caption};
               },
               .bar = [&](int k, int n) {
                   const int index = 6 * (k - 1) + n;
                   return index == 2 || index == 3 || index == 8 ? white : base;
               },
               // The banner's text is white: on white it cannot be seen, so it has no zone there.
               .banner = [&](int k) -> Look {
                   const QColor ground = k <= 2 ? white : base;
                   return {ground, ground == white ? "" : "D I S Q U A L I F I E D"};
               }});
    // Start in front of everything, with the focus.
    const QColor buttonText = pal.color(QPalette::ButtonText);
    e.button(startBar(), yellow, "Start", &buttonText);
    return e;
}

}  // namespace bingo::test
