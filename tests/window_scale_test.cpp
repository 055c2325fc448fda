// Where the window opens and, on a screen too small for it, the window scaled down: the
// placement chosen for screens and frames of several sizes, and the scaled window as it
// renders offscreen: outlines one pixel wide, clicks reaching the label painted where
// they land, captions rendered at the smaller size and each where it sits at full size,
// buttons in proportion.

#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "support/pixel_measures.h"
#include "support/shown_window.h"
#include "ui/qt/label_painter.h"
#include "ui/qt/fit.h"

namespace bingo::test {
namespace {

using pixels::Ink;
using pixels::inkOf;

constexpr QSize fullSize{968, 658};
const QMargins openbox{1, 20, 1, 5};  // left, top, right, bottom, as openbox frames the window

// ---- The placement chosen ----

TEST(Placement, CentresTheFrameAndScalesDownOnlyWhereTheWindowDoesNotFit) {
    struct Case {
        const char* what;
        QMargins frame;
        QRect available;
        qreal scale;
        QRect client;
    };
    const Case cases[] = {
        // Fits: full size, the frame centred, half a pixel up where its height is odd.
        {"1280x1024 framed", openbox, {0, 0, 1280, 1024}, 1.0, {156, 190, 968, 658}},
        {"a panel along the top", openbox, {0, 30, 1280, 994}, 1.0, {156, 205, 968, 658}},
        {"a screen left of the first", openbox, {-1280, 0, 1280, 1024}, 1.0, {-1124, 190, 968, 658}},
        {"exactly the framed size", openbox, {0, 0, 970, 683}, 1.0, {1, 20, 968, 658}},
        // No window manager: the client area centred, where it has always opened.
        {"1280x1024 bare", {}, {0, 0, 1280, 1024}, 1.0, {156, 183, 968, 658}},
        // Too narrow or too low: as large as fits, filling the area one way.
        {"800x600 framed", openbox, {0, 0, 800, 600}, 798.0 / 968, {1, 36, 798, 543}},
        {"1024x600 framed", openbox, {0, 0, 1024, 600}, 575.0 / 658, {89, 20, 846, 575}},
        {"one pixel too narrow", openbox, {0, 0, 969, 1024}, 967.0 / 968, {1, 191, 967, 657}},
        {"800x600 bare", {}, {0, 0, 800, 600}, 800.0 / 968, {0, 28, 800, 544}},
        // Below 640 x 480: as small as fits that, the title bar at the top-left corner.
        {"320x240 framed", openbox, {0, 0, 320, 240}, 638.0 / 968, {1, 20, 638, 434}},
        {"a low, wide screen beside another", openbox, {1280, 0, 2000, 300}, 638.0 / 968, {1961, 20, 638, 434}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ui::qt::Placement p = ui::qt::place(fullSize, c.frame, c.available);
        EXPECT_DOUBLE_EQ(p.scale, c.scale);
        EXPECT_EQ(p.client, c.client);
    }
}

TEST(Placement, OnAChangedScreenKeepsTheWindowWhereItStillFitsElsePlacesItAnew) {
    const QRect centred{156, 190, 968, 658};  // on 1280 x 1024, framed
    const ui::qt::Placement small{798.0 / 968, {1, 36, 798, 543}};  // on 800 x 600, framed
    struct Case {
        const char* what;
        ui::qt::Placement current;
        QRect available;
        ui::qt::Placement expected;
    };
    const Case cases[] = {
        {"still fits where it is", {1, {120, 200, 968, 658}}, {0, 0, 1100, 900}, {1, {120, 200, 968, 658}}},
        {"a panel now along the top, clear of it", {1, centred}, {0, 30, 1280, 994}, {1, centred}},
        {"made larger by the player, still on the screen", {1, {5, 20, 1200, 900}}, {0, 0, 1280, 1024},
         {1, {5, 20, 1200, 900}}},
        {"partly off the smaller screen at the same scale", {1, {120, 200, 968, 658}}, {0, 0, 1024, 768},
         {1, {28, 62, 968, 658}}},
        {"too large for the shrunk screen", {1, centred}, {0, 0, 800, 600}, small},
        {"its client area on the screen, its title bar above it", {1, {120, 10, 968, 658}}, {0, 0, 1100, 900},
         {1, {66, 128, 968, 658}}},
        {"a larger scale fits the grown screen", small, {0, 0, 1280, 1024}, {1, centred}},
        {"a scale that lays it out in the same pixels", {798.2 / 968, {1, 36, 798, 543}}, {0, 0, 800, 600},
         {798.2 / 968, {1, 36, 798, 543}}},
        {"a scale too large by a pixel", {799.5 / 968, {1, 36, 799, 544}}, {0, 0, 800, 600}, small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ui::qt::Placement p = ui::qt::refit(c.current, fullSize, openbox, c.available);
        EXPECT_DOUBLE_EQ(p.scale, c.expected.scale);
        EXPECT_EQ(p.client, c.expected.client);
    }
}

// ---- The scaled window ----

// The scales of the screens above: 800 x 600 and 1024 x 600 framed, and the smallest.
const qreal scales[] = {798.0 / 968, 575.0 / 658, 638.0 / 968};

struct Scaled : ::testing::TestWithParam<qreal>, ShownWindow {
    void SetUp() override {
        window.setScale(GetParam());
        QCoreApplication::processEvents();
    }
    qreal scale() const { return GetParam(); }
    QRgb text() const { return rgb(window.palette().color(QPalette::Text)); }
};

std::vector<ui::Label*> everyLabel(Frmbingo& f) {
    std::vector<ui::Label*> all;
    for (ui::ControlArray<ui::Label>* array : {&f.Lblnum, &f.Lblnum1, &f.Lblnum2, &f.Lblnum3, &f.Lblbingo, &f.Lblkehys, &f.Lblarv})
        for (ui::Label& l : *array) all.push_back(&l);
    for (ui::Label* l : {&f.Lblots, &f.Lblver, &f.Lbltime1, &f.Lbltime2, &f.Lbltime3, &f.Lblbest1, &f.Lblbest2,
                         &f.Lblbest3, &f.Lblnumbers2, &f.Lblnumbers1, &f.Lblcopy, &f.Lblwritten})
        all.push_back(l);
    return all;
}

// The runs of `colour` along a row or a column of the image: where each starts, how long.
std::vector<std::pair<int, int>> runs(const QImage& image, QPoint from, QPoint step, int count, QRgb colour) {
    std::vector<std::pair<int, int>> found;
    for (int k = 0; k < count; ++k) {
        const QPoint p = from + k * step;
        if (at(image, p.x(), p.y()) != colour) continue;
        if (!found.empty() && found.back().first + found.back().second == k)
            ++found.back().second;
        else
            found.push_back({k, 1});
    }
    return found;
}

// Across each row of cells of every sub-card, and down each column: six lines, each one
// pixel wide, where the full-size ones lie in proportion. Neighbouring cells share their
// border as at full size.
TEST_P(Scaled, OutlinesStayClosedAndOnePixelWide) {
    window.setPalette(distinctSystemColours(window.palette()));
    for (int k = 1; k <= 4; ++k)
        for (ui::Label& cell : form.cells(k)) cell.setCaption("");
    const QImage image = shot();
    for (int k = 1; k <= 4; ++k)
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE("card " + std::to_string(k) + ", sub-card " + std::to_string(s));
            const int left = (840 + 3480 * (k - 1)) / 15, top = (1680 + 2160 * s) / 15;  // full size
            const int x0 = static_cast<int>(left * scale()) - 3, y0 = static_cast<int>(top * scale()) - 3;
            // Past the sub-card's last line, short of the next sub-card below.
            const int length = static_cast<int>(170 * scale()), depth = static_cast<int>(132 * scale()) + 3;
            for (int r = 0; r < 5; ++r) {
                const int across = static_cast<int>((top + 24 * r + 12) * scale());
                const int down = static_cast<int>((left + 32 * r + 16) * scale());
                for (auto [from, step, start] : {std::tuple{QPoint(x0, across), QPoint(1, 0), left},
                                                  std::tuple{QPoint(down, y0), QPoint(0, 1), top}}) {
                    const auto lines = runs(image, from, step, step.x() ? length : depth, text());
                    ASSERT_EQ(lines.size(), 6u) << "from " << from.x() << "," << from.y();
                    const int spacing = step.x() ? 32 : 24;  // full-size pixels from line to line
                    for (std::size_t n = 0; n < lines.size(); ++n) {
                        EXPECT_EQ(lines[n].second, 1) << "line " << n << " is " << lines[n].second << " pixels wide";
                        const int offset = step.x() ? x0 : y0;
                        EXPECT_NEAR(offset + lines[n].first, (start + spacing * int(n) + 0.5) * scale(), 1.0) << n;
                    }
                }
            }
        }
}

// Every label painted in a colour of its own, without captions: wherever a label's colour
// shows, a click there reaches that label. Checked at every pixel next to another colour,
// where labels meet, and at every fourth pixel inside.
TEST_P(Scaled, AClickReachesTheLabelPaintedThere) {
    const std::vector<ui::Label*> labels = everyLabel(form);
    ASSERT_EQ(labels.size(), static_cast<std::size_t>(ui::FrmbingoControls::labelCount));
    auto code = [](std::size_t j) { return rgb(static_cast<int>(j % 256), 7, 200 + static_cast<int>(j / 256)); };
    for (std::size_t j = 0; j < labels.size(); ++j) {
        labels[j]->setCaption("");
        labels[j]->setBackColor(ui::Color::rgb(qRed(code(j)), qGreen(code(j)), qBlue(code(j))));
        labels[j]->setVisible(true);
    }
    // The row of calls stays hidden, as at load: shown, it must hold calls, whose glyphs
    // would blend into other labels' colours.
    for (ui::Label& call : form.Lblarv) call.setVisible(false);
    window.catchUp();
    const QImage image = shot();
    std::vector<int> seen(labels.size());
    int wrong = 0;
    std::string first;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = at(image, x, y);
            if (qGreen(p) != 7 || qBlue(p) < 200) continue;
            const std::size_t j = std::size_t(qRed(p)) + 256 * std::size_t(qBlue(p) - 200);
            ASSERT_LT(j, labels.size());
            ++seen[j];
            const bool edge = x == 0 || y == 0 || x + 1 == image.width() || y + 1 == image.height() ||
                              at(image, x - 1, y) != p || at(image, x + 1, y) != p || at(image, x, y - 1) != p ||
                              at(image, x, y + 1) != p;
            if (!edge && (x % 4 || y % 4)) continue;
            if (window.labelAtPixel(QPointF(x + 0.5, y + 0.5)) != labels[j] && wrong++ == 0)
                first = "(" + std::to_string(x) + "," + std::to_string(y) + ") shows label " + std::to_string(j);
        }
    EXPECT_EQ(wrong, 0) << first;
    for (int k = 1; k <= 4; ++k)
        for (int i = 0; i < 75; ++i) {
            const std::size_t j = std::size_t(75 * (k - 1) + i);
            const double inside = (33 - 2) * (25 - 2) * scale() * scale();
            EXPECT_GT(seen[j], 0.6 * inside) << "cell " << i << " of card " << k;
        }
}

// The black header row of card 1 against the same letters drawn by Qt in the font at the
// smaller size, and against the full-size window shrunk as a picture. The scaled glyphs
// keep their ink in proportion to their area and have the crisp edges of text rendered at
// that size: far fewer partly covered pixels than a shrunk picture has.
TEST_P(Scaled, CaptionsRenderAtTheSmallerSize) {
    const QImage scaled = shot();
    ShownWindow full;
    const QImage shrunk = full.shot().scaled(scaled.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect headers = px({855, 1320, 2385, 360});  // full size, inside the side bars, above the cells
    const QRect area(QPoint(int(headers.left() * scale()), int(headers.top() * scale())),
                     QPoint(int(headers.right() * scale()), int(headers.bottom() * scale())));

    QImage drawn(400, 60, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        QFont font = ui::qt::Fonts::make(*form.Lblbingo[0].font());
        font.setPointSizeF(font.pixelSize() * scale() * 72 / drawn.logicalDpiY());
        p.setFont(font);
        QString letters;
        for (int c = 0; c < 5; ++c) letters += QString::fromStdString(form.Lblbingo[c].caption()) + ' ';
        p.drawText(QPoint(10, 40), letters);
    }
    const Ink rendered = inkOf(scaled, area), picture = inkOf(shrunk, area), text = inkOf(drawn, drawn.rect());
    const Ink atFullSize = inkOf(full.shot(), headers);
    ASSERT_GT(atFullSize.dark, 50);
    EXPECT_NEAR(rendered.cover / atFullSize.cover, scale() * scale(), 0.15 * scale() * scale());
    EXPECT_LT(std::abs(rendered.edge - text.edge), std::abs(picture.edge - text.edge))
        << "edge pixels: " << rendered.edge << " scaled, " << text.edge << " drawn at the size, " << picture.edge
        << " shrunk";
}

// Where a caption's ink lies: the centre of its weight, each pixel weighing by how far it
// stands from the label's ground, in the label's inside.
QPointF inkCentre(const QImage& image, const QRect& inside, QRgb ground) {
    double weight = 0, x = 0, y = 0;
    const QRect area = inside & image.rect();
    for (int py = area.top(); py <= area.bottom(); ++py)
        for (int px = area.left(); px <= area.right(); ++px) {
            const QRgb p = at(image, px, py);
            const double w = std::max({std::abs(qRed(p) - qRed(ground)), std::abs(qGreen(p) - qGreen(ground)),
                                       std::abs(qBlue(p) - qBlue(ground))}) /
                             255.0;
            weight += w, x += w * (px + 0.5), y += w * (py + 0.5);
        }
    return weight > 0 ? QPointF(x / weight, y / weight) : QPointF(-1, -1);
}

// The point a caption is placed by: its top edge, and across the left edge, the middle or
// the right edge, as the label aligns it.
QPointF anchor(const QRect& inside, ui::Align align) {
    const qreal x = align == ui::Align::Left     ? inside.left()
                    : align == ui::Align::Center ? inside.left() + inside.width() / 2.0
                                                 : inside.left() + inside.width();
    return {x, qreal(inside.top())};
}

// Every caption sits in its label where it sits at full size, its distance from the point
// it is aligned by scaled: the reference is the full-size window, each label measured by
// the test's own reading of the twips. Every label is shown, with its caption, so the
// status rows and the row of calls are measured as well as the cards and the title.
TEST_P(Scaled, CaptionsSitWhereTheySitAtFullSize) {
    ShownWindow full;
    for (ShownWindow* w : {static_cast<ShownWindow*>(this), &full}) {
        for (ui::Label* l : everyLabel(w->form)) l->setVisible(true);
        w->window.catchUp();
    }
    const QImage scaled = shot(), reference = full.shot();
    const QPalette& pal = window.palette();
    const ui::qt::PixelGrid grid(scale());
    // Across, where alignment places a caption, it sits within a pixel; down, where the
    // font's own rounding at the smaller size moves it too, within a pixel and a half.
    struct Worst {
        double off = 0;
        std::string where;
    } across, down;
    auto note = [](Worst& w, double off, const ui::Label& l) {
        if (std::abs(off) <= std::abs(w.off)) return;
        w = {off, "\"" + l.caption() + "\" at " + std::to_string(px(l.rect()).x()) + "," +
                      std::to_string(px(l.rect()).y()) + ": " + std::to_string(off) + " px"};
    };
    int checked = 0;
    double shift = 0;
    for (const ui::Label* l : everyLabel(form)) {
        if (l->caption().find_first_not_of(' ') == std::string::npos) continue;
        const int inset = l->border() == ui::Border::FixedSingle ? 1 : 0;
        const QRect fullInside = px(l->rect()).adjusted(inset, inset, -inset, -inset);
        const QRect scaledInside = grid.map(l->rect()).adjusted(inset, inset, -inset, -inset);
        const QRgb ground = rgb(ui::qt::toQColor(l->backColor(), pal));
        const QPointF atFull = inkCentre(reference, fullInside, ground) - anchor(fullInside, l->alignment());
        const QPointF seen = inkCentre(scaled, scaledInside, ground) - anchor(scaledInside, l->alignment());
        const QPointF off = seen - atFull * scale();
        note(across, off.x(), *l);
        note(down, off.y(), *l);
        shift += off.x();
        ++checked;
    }
    ASSERT_GT(checked, 300);
    EXPECT_LT(std::abs(across.off), 1.0) << "the caption farthest across from its place: " << across.where;
    EXPECT_LT(std::abs(down.off), 1.5) << "the caption farthest down from its place: " << down.where;
    EXPECT_LT(std::abs(shift / checked), 0.25) << "captions shifted across by " << shift / checked << " px on average";
}

// A paint device that keeps a record instead of pixels: the scale each run of text is
// drawn at, and how many pictures are drawn.
class PaintRecord : public QPaintDevice {
public:
    explicit PaintRecord(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<QTransform>& texts() const { return engine_.texts; }
    int pictures() const { return engine_.pictures; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
            case PdmDepth: return 32;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return QPaintDevice::metric(m);
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyTransform) transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++pictures; }
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { ++pictures; }
        void drawTextItem(const QPointF&, const QTextItem&) override { texts.push_back(transform); }
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        Type type() const override { return User; }

        QTransform transform;
        std::vector<QTransform> texts;
        int pictures = 0;
    };
    QSize size_;
    mutable Engine engine_;
};

// Captions reach the paint engine as text drawn through the window's scale, so the font
// renders them at the smaller size; nothing is drawn as a picture. (The buttons, left out
// here, draw theirs unscaled in their own smaller font.)
TEST_P(Scaled, CaptionsReachThePaintEngineAsScaledText) {
    PaintRecord record(window.size());
    window.render(&record, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    int scaled = 0, captions = 0;
    for (const QTransform& t : record.texts()) scaled += qFuzzyCompare(t.m11(), scale()) && qFuzzyCompare(t.m22(), scale());
    for (const ui::Drawable& d : form.paintOrder())
        if (auto* const* label = std::get_if<const ui::Label*>(&d))
            captions += (*label)->visible() && !(*label)->caption().empty() && (*label)->caption() != " ";
    EXPECT_EQ(record.pictures(), 0);
    EXPECT_GE(scaled, captions);
    EXPECT_EQ(std::size_t(scaled), record.texts().size()) << "text drawn at another scale";
}

TEST_P(Scaled, ButtonsAndTheirCaptionsInProportion) {
    for (const ui::Button* b : std::as_const(form).buttons()) {
        const QPushButton* q = window.qtButton(*b);
        const QRectF want(QRectF(px(b->rect())).topLeft() * scale(), QRectF(px(b->rect())).size() * scale());
        EXPECT_NEAR(q->geometry().left(), want.left(), 1.0) << b->caption();
        EXPECT_NEAR(q->geometry().top(), want.top(), 1.0) << b->caption();
        EXPECT_NEAR(q->geometry().right() + 1, want.right(), 1.0) << b->caption();
        EXPECT_NEAR(q->geometry().bottom() + 1, want.bottom(), 1.0) << b->caption();
        EXPECT_NEAR(q->font().pixelSize(), 11 * scale(), 0.5) << b->caption();
    }
    EXPECT_NEAR(window.width(), fullSize.width() * scale(), 1.0);
    EXPECT_NEAR(window.height(), fullSize.height() * scale(), 1.0);
}

// Chosen once: a larger or smaller window shows the same scaled layout.
TEST_P(Scaled, ResizingMovesNothing) {
    const QImage opened = shot();
    for (QSize size : {QSize(1200, 900), QSize(400, 300)}) {
        window.resize(size);
        const QImage now = shot();
        const QRect common = now.rect().intersected(opened.rect());
        EXPECT_TRUE(now.copy(common) == opened.copy(common)) << size.width() << "x" << size.height();
    }
}

INSTANTIATE_TEST_SUITE_P(SmallScreens, Scaled, ::testing::ValuesIn(scales),
                         [](const auto& info) { return "scale" + std::to_string(qRound(info.param * 1000)); });

}  // namespace
}  // namespace bingo::test
