// The window as it renders on the offscreen platform: outlines, initial colours, which
// label lies in front, what a change repaints, resizing, and whether the captions fit.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <iostream>

#include "support/shown_window.h"
#include "ui/qt/fonts.h"
#include "ui/qt/label_painter.h"

namespace bingo::test {
namespace {

using ui::Label;

// GoogleTest builds a new fixture object for each TEST_F, so each test below gets a window of its
// own and nothing it hides, recolours or resizes reaches the next. The palette's Text colour is
// what the tests take for outlines and for enabled captions.
struct WindowRender : ::testing::Test, ShownWindow {
    QRgb windowText() const { return rgb(window.palette().color(QPalette::Text)); }
};

// Each edge pixel by pixel, corners included, at the positions the twips give.
TEST_F(WindowRender, EverySubCardShowsAClosedOutline) {
    const QImage image = shot();
    for (int k = 1; k <= 4; ++k)
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE("card " + std::to_string(k) + ", sub-card " + std::to_string(s));
            // Fifteen twips make a pixel, and these positions divide evenly, so nothing is
            // rounded: card 2 starts at (840 + 3480) / 15 = 288 and ends at 448, and its second
            // sub-card runs from 3840 / 15 = 256 down to 376.
            const int left = (840 + 3480 * (k - 1)) / 15, right = (3240 + 3480 * (k - 1)) / 15;
            const int top = (1680 + 2160 * s) / 15, bottom = (3480 + 2160 * s) / 15;
            // Right and bottom are pixels of the outline themselves, hence the + 1: the strips are
            // 161 pixels wide and 121 high, and they share their corners, so a gap there shows
            // too.
            const QRect edges[] = {{left, top, right - left + 1, 1},
                                   {left, bottom, right - left + 1, 1},
                                   {left, top, 1, bottom - top + 1},
                                   {right, top, 1, bottom - top + 1}};
            for (const QRect& edge : edges) {
                const Stray off = strayPixels(image, edge, windowText());
                EXPECT_EQ(off.count, 0) << describe(off);
            }
        }
}

TEST_F(WindowRender, InitialColoursWithBannerTextInvisible) {
    const QImage image = shot();
    const QPalette& pal = window.palette();
    const QRgb white = rgb(255, 255, 255);
    // White serves below as the ground of cells, headers and banners, so under a dark scheme the
    // later checks would mean nothing; the assertion ends the test here instead.
    ASSERT_EQ(rgb(pal.color(QPalette::Base)), white) << "a standard colour scheme";

    for (int k = 1; k <= 4; ++k)
        for (const Label& cell : form.cells(k)) {
            // One pixel comes off each side to leave out the border; the corners of what remains
            // are ground that the caption does not reach.
            const QRect inner = px(cell.rect()).adjusted(1, 1, -1, -1);
            for (QPoint p : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
                EXPECT_EQ(hex(at(image, p.x(), p.y())), hex(white)) << cell.caption() << " of card " << k;
            // Dimmed: the caption shows, but nowhere in the enabled text colour.
            const Stray ink = strayPixels(image, inner, white);
            EXPECT_GT(ink.count, 0);
            // A count equal to the whole area means that each pixel differs from the enabled text
            // colour, so a single pixel in that colour fails the check.
            EXPECT_EQ(strayPixels(image, inner, windowText()).count, inner.width() * inner.height());
        }
    for (const Label& header : form.Lblbingo) {
        const QRect r = px(header.rect());
        EXPECT_EQ(hex(at(image, r.left() + 2, r.top() + 2)), hex(white)) << header.caption();
        EXPECT_GT(strayPixels(image, r.adjusted(1, 1, -1, -1), white).count, 0) << header.caption();
    }
    for (int k = 1; k <= 4; ++k) {
        // The whole rectangle has to be white, so a banner caption showing even one pixel in
        // another colour is caught.
        const Stray off = strayPixels(image, px(form.banner(k).rect()), white);
        EXPECT_EQ(off.count, 0) << "banner of card " << k << ": " << describe(off);
    }

    // The Start bar's face, left and right of its caption, inside its edge.
    const QRect bar = px(form.Cmdstart.rect()).adjusted(4, 4, -4, -4);
    const QRgb yellow = rgb(255, 255, 0);
    // QRect::right() is the last column inside, so starting at right() - 299 gives a strip of
    // exactly 300 pixels. The middle of the bar, where the caption's glyphs lie, is left out.
    for (QRect side : {QRect(bar.left(), bar.top(), 300, bar.height()),
                       QRect(bar.right() - 299, bar.top(), 300, bar.height())}) {
        const Stray off = strayPixels(image, side, yellow);
        EXPECT_EQ(off.count, 0) << describe(off);
    }
}

// `front` covers `back` where they overlap: hiding `back` changes nothing there, hiding
// `front` does.
void expectInFront(ShownWindow& w, Label& front, Label& back) {
    // Both labels must be visible on entry, and both are left visible. The assertion returns from
    // this helper only, not from the test that calls it.
    const QRect overlap = px(front.rect()).intersected(px(back.rect()));
    ASSERT_FALSE(overlap.isEmpty());
    const QImage both = w.shot().copy(overlap);
    back.setVisible(false);
    const QImage withoutBack = w.shot().copy(overlap);
    // The back label has to return before the front one is hidden, so that the last picture
    // differs from the first by the front label alone.
    back.setVisible(true);
    front.setVisible(false);
    const QImage withoutFront = w.shot().copy(overlap);
    front.setVisible(true);
    EXPECT_TRUE(both == withoutBack) << "the back label shows through";
    // The first expectation would also hold if neither label painted anything here; this one rules
    // that out.
    EXPECT_FALSE(both == withoutFront) << "the front label is not seen";
}

TEST_F(WindowRender, VersionLiesInFrontOfTheTitle) { expectInFront(*this, form.Lblver, form.Lblots); }

TEST_F(WindowRender, CellsOfCardsTwoToFourLieInFrontOfTheirHeaders) {
    for (int k = 2; k <= 4; ++k)
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(c));
            // A column holds 15 cells, five in each of three sub-cards, so 15 * c is the top cell
            // of column c. For card 3, column 2, that is cell 30 against header 12.
            expectInFront(*this, form.cells(k)[15 * c], form.Lblbingo[5 * (k - 1) + c]);
        }
}

// On card 1 the headers cover the cells' top border, so the edge is the outline's.
TEST_F(WindowRender, OnCardOneTheOutlineDrawsTheEdgeUnderTheHeaders) {
    // The top edge of card 1's first sub-card: x from 840 / 15 = 56 to 216, at y = 1680 / 15 =
    // 112.
    const QRect edge(56, 112, 161, 1);
    // One label at a time is hidden, at either end of the row: the line must stay whole without
    // that label's help.
    for (Label* hidden : {&form.Lblbingo[0], &form.Lblbingo[4], &form.Lblnum[0], &form.Lblnum[60]}) {
        hidden->setVisible(false);
        const Stray off = strayPixels(shot(), edge, windowText());
        hidden->setVisible(true);
        EXPECT_EQ(off.count, 0) << hidden->caption() << " hidden: " << describe(off);
    }
}

// Through the window's own path: the model changes, the binding syncs, Qt repaints.
TEST(WindowRepaint, ColouringACellRepaintsOnlyItsInside) {
    const QRgb orange = rgb(ui::qt::toQColor(ui::palette::markedCell, QPalette()));
    struct Case { int k, i; };
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 37}, Case{4, 74}, Case{1, 4}}) {
        SCOPED_TRACE(std::to_string(c.k) + "/" + std::to_string(c.i));
        // A new window for each case, so the cell coloured before cannot count as a change here.
        ShownWindow w;
        Label& cell = w.form.cells(c.k)[c.i];
        const QImage before = w.shot();
        // Reset only after the first picture is taken, so that painting done up to here stays out
        // of the record.
        w.window.resetPaintRecord();
        cell.setBackColor(ui::palette::markedCell);
        w.window.catchUp();
        // Qt delivers repaints through the event loop, so the paint may come after catchUp()
        // returns. The further round of events below lets a second, unwanted repaint enter the
        // record before it is compared.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.window.paintCount() > 0; }, 1000));
        QCoreApplication::processEvents();
        // The repainted region is the full cell with its border, while the pixels that differ must
        // lie inside the border.
        EXPECT_EQ(w.window.paintedRegion(), QRegion(px(cell.rect())));

        const QImage after = w.shot();
        const QRect inner = px(cell.rect()).adjusted(1, 1, -1, -1);
        int changed = 0, outside = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    ++changed;
                    outside += !inner.contains(x, y);
                }
        EXPECT_EQ(outside, 0) << "pixels changed outside the cell's inside";
        // Half is enough because glyph pixels need not change: a cell of 33 by 25 pixels has 31 *
        // 23 = 713 inside, so more than 356 must differ.
        EXPECT_GT(changed, inner.width() * inner.height() / 2);
        for (QPoint p : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
            EXPECT_EQ(hex(at(after, p.x(), p.y())), hex(orange));
    }
}

TEST_F(WindowRender, IdleTicksRepaintNothing) {
    // Paint events still pending from showing the window are handled first, or they would be
    // counted as idle repaints.
    QCoreApplication::processEvents();
    window.resetPaintRecord();
    const long long ticks = form.scheduler.ticksDelivered();
    QTest::qWait(600);  // long enough for the window to wake for its shuffler at least twice
    window.catchUp();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.paintCount(), 0);
    EXPECT_GT(form.scheduler.ticksDelivered(), ticks);
    // Dividing one duration by another gives a whole number, rounded down: at 601 ms the total
    // since the scheduler's start must be 300 ticks. Together with the paint count this shows that
    // time went on while nothing was painted.
    EXPECT_EQ(form.scheduler.ticksDelivered(), form.scheduler.now() / std::chrono::milliseconds(2));
}

TEST_F(WindowRender, ResizingMovesNothingAndASmallerWindowCutsOff) {
    const QImage full = shot();
    const QRgb green = rgb(0, 192, 0);
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        const QImage now = shot();
        const QRect common = full.rect().intersected(now.rect());
        EXPECT_TRUE(now.copy(common) == full.copy(common));
        // The strips uncovered to the right and below must be plain green. At 1200 by 800 they are
        // 232 pixels wide and 142 high; when the window is smaller the size turns negative, the
        // rectangle is empty and no stray pixel may be counted.
        EXPECT_EQ(strayPixels(now, QRect(full.width(), 0, now.width() - full.width(), now.height()), green).count, 0);
        EXPECT_EQ(strayPixels(now, QRect(0, full.height(), now.width(), now.height() - full.height()), green).count, 0);
        EXPECT_EQ(window.qtButton(form.Cmdstart)->geometry(), px(form.Cmdstart.rect()));
    };
    window.resize(1200, 800);
    check("larger");
    window.resize(500, 300);
    check("smaller");
    window.showMaximized();
    // A window may become maximised only after the call returns, so the picture waits for the
    // state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }, 1000));
    check("maximised");
}

TEST_F(WindowRender, EveryCaptionFitsItsLabelOnOneLine) {
    auto fits = [](const std::string& caption, const QFont& font, QRect inner, const std::string& who) {
        const QFontMetrics fm(font);
        const QString text = QString::fromStdString(caption);
        EXPECT_LE(fm.horizontalAdvance(text), inner.width()) << who << ": \"" << caption << "\"";
        // The baseline lies ascent() below the top, and the tight bounds are measured from it,
        // downwards positive. With an ascent of 11, a caption whose lowest pixel row is 2 needs 14
        // rows, and one without descenders, ending at row -1, needs 11. The font's full descent is
        // not demanded.
        EXPECT_LE(fm.ascent() + fm.tightBoundingRect(text).bottom() + 1, inner.height()) << who;
    };
    for (const ui::Drawable& d : form.paintOrder()) {
        const Label* const* label = std::get_if<const Label*>(&d);
        // Drawables that are not labels give a null pointer here and are passed over, as are empty
        // captions.
        if (!label || (*label)->caption().empty()) continue;
        const Label& l = **label;
        // The font is dereferenced below, so a label with a caption but no font has to stop the
        // test here.
        ASSERT_TRUE(l.font().has_value()) << l.caption();
        QRect inner = px(l.rect());
        if (l.border() == ui::Border::FixedSingle) inner.adjust(1, 1, -1, -1);
        fits(l.caption(), ui::qt::Fonts::make(*l.font()), inner, "label");
    }
    for (const ui::Button* b : std::as_const(form).buttons()) {
        std::string caption = b->caption();
        // The '&' marks the shortcut letter and takes no width on the button. Each caption must
        // contain one: without it, find() returns npos and erase() throws.
        caption.erase(caption.find('&'), 1);
        fits(caption, ui::qt::Fonts::buttonFont(), px(b->rect()).adjusted(3, 3, -3, -3), caption);
    }
}

// The faces the binding asks for are the ones drawn: installed, at the weight given.
TEST_F(WindowRender, FontsResolveToTheChosenFaces) {
    // Either family in the list will do; a weight of -1 leaves the weight unchecked.
    struct Case { ui::Font font; QStringList families; int weight; };
    const Case cases[] = {
        {{ui::FontFace::ArialBlack, 1200, 900, false}, {"Arial Black", "Inter"}, QFont::Black},
        {{ui::FontFace::ArialBlack, 3600, 900, true}, {"Arial Black", "Inter"}, QFont::Black},
        {{ui::FontFace::ArialBlack, 1425, 900, true}, {"Arial Black", "Inter"}, QFont::Black},
        {{ui::FontFace::ArialRoundedMTBold, 1200, 400, true}, {"Arial Rounded MT Bold", "Comfortaa"}, -1},
    };
    for (const Case& c : cases) {
        const QFont font = ui::qt::Fonts::make(c.font);
        // QFontInfo describes the font that was matched, where QFont would only repeat the
        // request, so a substituted face shows up here.
        const QFontInfo info(font);
        std::cout << "[ font ] " << c.font.centipoints / 100.0 << " pt -> " << info.family().toStdString() << " "
                  << info.styleName().toStdString() << ", " << info.pixelSize() << " px\n";
        EXPECT_TRUE(c.families.contains(info.family())) << info.family().toStdString();
        if (c.weight > 0) {
            EXPECT_EQ(info.weight(), c.weight);
        }
        // Hundredths of a point to pixels at 96 dpi, with half the divisor added to round to the
        // nearest: 1425 gives (136800 + 3600) / 7200 = 19, and 3600 gives 48.
        EXPECT_EQ(info.pixelSize(), (c.font.centipoints * 96 + 3600) / 7200);
        EXPECT_EQ(info.italic(), c.font.italic);
    }
    const QFontInfo buttons(ui::qt::Fonts::buttonFont());
    std::cout << "[ font ] buttons -> " << buttons.family().toStdString() << ", " << buttons.pixelSize() << " px\n";
    EXPECT_EQ(buttons.pixelSize(), 11);
}

}  // namespace
}  // namespace bingo::test
