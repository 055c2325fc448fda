// Draws the theme icon from its vector description, at build time:
//   draw-icon out.svg        the scalable icon, tile included
//   draw-icon SIZE out.png   the icon painted at SIZE x SIZE pixels

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "icon_artwork.h"

namespace {

using namespace icon_artwork;

QColor colour(const char* hex) {
    return QColor(QLatin1String(hex));
}

// Moves both ends by the same amount, so length and slope stay: the bar from (5.5, 4.5) to (24.5,
// 25.5) becomes (7.5, 6.5) to (26.5, 27.5).
Stroke shifted(const Stroke& s, Point by) {
    return {{s.from.x + by.x, s.from.y + by.y}, {s.to.x + by.x, s.to.y + by.y}};
}

bool writeSvg(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&file);
    const auto line = [&](const Stroke& s, const char* hex) {
        out << "    <line x1=\"" << s.from.x << "\" y1=\"" << s.from.y << "\" x2=\"" << s.to.x
            << "\" y2=\"" << s.to.y << "\" stroke=\"" << hex << "\"/>\n";
    };
    // Coordinates go out in design units, since the viewBox is the 32-unit square itself; the tile
    // comes out 32 - 2 * 1.5 = 29 units wide.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kGrid << "\" height=\"" << kGrid
        << "\" viewBox=\"0 0 " << kGrid << ' ' << kGrid << "\">\n"
        << "  <rect x=\"" << kTile.inset << "\" y=\"" << kTile.inset << "\" width=\""
        << kTile.side() << "\" height=\"" << kTile.side() << "\" rx=\"" << kTile.radius
        << "\" fill=\"" << kTileColour << "\" stroke=\"" << kOutlineColour
        << "\" stroke-width=\"" << kTile.outlineWidth << "\"/>\n"
        << "  <g stroke-width=\"" << kBarWidth << "\" stroke-linecap=\"butt\">\n";
    // Both shadows come before both bars, because later SVG elements cover earlier ones and a
    // shadow must not cross the other bar.
    for (const Stroke& bar : kBars) line(shifted(bar, kShadowOffset), kShadowColour);
    for (const Stroke& bar : kBars) line(bar, kBarColour);
    out << "  </g>\n</svg>\n";
    return out.status() == QTextStream::Ok && file.flush();
}

bool writePng(int size, const QString& path) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the corners outside the tile have to stay
    // transparent.
    image.fill(Qt::transparent);
    const bool large = size >= kLargeFrom;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, large);
    // From here on drawing is in design units; kGrid is a double, so 24 px gives a scale of 0.75
    // and not 0.
    painter.scale(size / kGrid, size / kGrid);
    painter.setBrush(colour(kTileColour));
    if (large) {
        painter.setPen(QPen(colour(kOutlineColour), kTile.outlineWidth));
        const QRectF tile(kTile.inset, kTile.inset, kTile.side(), kTile.side());
        painter.drawRoundedRect(tile, kTile.radius, kTile.radius);
    } else {
        // Hard edges want whole pixels: the tile's sides on the pixel grid, its outline one
        // pixel wide however small the icon; only its round corners are smoothed.
        const double pixelsPerUnit = size / kGrid;
        // The half puts the centre of the one-pixel pen in the middle of a pixel. At 24 px, 1.5 *
        // 0.75 = 1.125 floors to 1, so edge is 1.5 and the side 24 - 3 = 21: the outline fills
        // pixels 1 and 22 exactly.
        const double edge = std::floor(kTile.inset * pixelsPerUnit) + 0.5;
        const double radius = kTile.radius * pixelsPerUnit;
        // The tile is drawn in raw pixels with smoothing on; restore() brings back the scale and
        // the hard edges that the bars below rely on. The brush set earlier carries over into the
        // saved state.
        painter.save();
        painter.resetTransform();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour(kOutlineColour), 1));
        painter.drawRoundedRect(QRectF(edge, edge, size - 2 * edge, size - 2 * edge), radius, radius);
        painter.restore();
    }
    const auto line = [&](const Stroke& s, const char* hex) {
        painter.setPen(QPen(colour(hex), kBarWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(s.from.x, s.from.y), QPointF(s.to.x, s.to.y));
    };
    for (const Stroke& bar : kBars) line(shifted(bar, kShadowOffset), kShadowColour);
    for (const Stroke& bar : kBars) line(bar, kBarColour);
    // Painting has to be finished before the image is saved.
    painter.end();
    return image.save(path, "PNG");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 2) {
        if (writeSvg(QString::fromLocal8Bit(argv[1]))) return 0;
    } else if (argc == 3) {
        // Text that is not a number becomes 0 in atoi, fails the size test and ends with status 1,
        // as a failed write does.
        const int size = std::atoi(argv[1]);
        if (size > 0 && writePng(size, QString::fromLocal8Bit(argv[2]))) return 0;
    } else {
        std::fprintf(stderr, "usage: %s out.svg | %s SIZE out.png\n", argv[0], argv[0]);
        return 2;
    }
    // The output path is the last argument in both forms of the command.
    std::fprintf(stderr, "cannot write %s\n", argv[argc - 1]);
    return 1;
}
