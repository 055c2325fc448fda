// The small theme icons, the sizes of panels and menus, on the grounds they meet: every
// edge of the black cross must stand out from what touches it by WCAG's 3:1 for graphical
// objects, on a white, a mid-grey and a near-black panel alike.
//
// BINGO_DRAW_ICON names the program that draws the icons at build time.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <string>

#include "packaging/icon_artwork.h"

namespace {

// Undoes the sRGB curve for one channel in 0..1, because the weights in luminance() hold for
// linear light only. The channel 0x80, about 0.502 here, comes out near 0.216.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(QColor c) {
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The order of the arguments doesn't matter. The result runs from 1 for equal luminance to 21 for
// black on white; white on the mid-grey ground gives 1.05 / 0.266, about 3.9.
double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every failure, be it an unset variable, a non-zero exit or an unreadable file, ends in a null
// image, which the caller's size check catches. The pixels are in memory before the temporary
// directory is removed on return.
QImage drawn(int size) {
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.png");
    const char* program = std::getenv("BINGO_DRAW_ICON");
    if (!program) return {};
    if (QProcess::execute(QString::fromLocal8Bit(program), {QString::number(size), path}) != 0) return {};
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Blends translucent icon pixels into an opaque ground, so contrast is measured on the colours a
// viewer sees.
QImage onGround(const QImage& icon, QColor ground) {
    QImage out(icon.size(), QImage::Format_RGB32);
    out.fill(ground);
    QPainter painter(&out);
    painter.drawImage(0, 0, icon);
    return out;
}

struct Ground {
    const char* name;
    QColor colour;
};

const Ground kGrounds[] = {{"white", QColor(0xff, 0xff, 0xff)},
                           {"mid-grey", QColor(0x80, 0x80, 0x80)},
                           {"near-black", QColor(0x1a, 0x1a, 0x1a)}};

class SmallIcon : public ::testing::TestWithParam<int> {};

TEST_P(SmallIcon, CrossStandsOutOnEveryGround) {
    const int size = GetParam();
    const QImage icon = drawn(size);
    ASSERT_EQ(icon.size(), QSize(size, size)) << "draw-icon " << size << " gave no icon";
    // An exact match, alpha included: a blended edge pixel counts as a neighbour of the cross, not
    // as part of it.
    const QRgb bar = QColor(QLatin1String(icon_artwork::kBarColour)).rgba();
    const auto isBar = [&](int x, int y) { return icon.pixel(x, y) == bar; };
    int barPixels = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) barPixels += isBar(x, y);
    // Without this check an icon with no bar pixels would pass, since the loops below would
    // compare nothing.
    ASSERT_GE(barPixels, size) << "no cross drawn with hard edges in the " << size << " px icon";

    constexpr double kGraphicalContrast = 3.0;
    for (const Ground& ground : kGrounds) {
        const QImage seen = onGround(icon, ground.colour);
        // The highest ratio possible, so any lower contrast replaces it and records its place.
        double worst = 21;
        QString where;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (!isBar(x, y)) continue;
                const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
                for (int d = 0; d < 4; ++d) {
                    const int nx = x + dx[d], ny = y + dy[d];
                    // Only sides shared with a non-bar pixel inside the image are compared; a
                    // cross pixel on the image's rim isn't measured against the ground beyond it.
                    if (nx < 0 || ny < 0 || nx >= size || ny >= size || isBar(nx, ny)) continue;
                    // Bar pixels are found in the raw icon but colours are read from the blended
                    // one, so a dark ground showing through isn't mistaken for the cross.
                    const double c = contrast(seen.pixelColor(x, y), seen.pixelColor(nx, ny));
                    if (c < worst) {
                        worst = c;
                        where = QString("(%1,%2) beside the cross shows %3")
                                    .arg(nx)
                                    .arg(ny)
                                    .arg(seen.pixelColor(nx, ny).name());
                    }
                }
            }
        EXPECT_GE(worst, kGraphicalContrast) << size << " px on " << ground.name << ": " << where.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(PanelSizes, SmallIcon, ::testing::Values(16, 22, 24, 32),
                         [](const auto& info) { return std::to_string(info.param) + "px"; });

}  // namespace
