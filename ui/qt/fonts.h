#pragma once
// The label fonts as Qt fonts. "Arial Black" and "Arial Rounded MT Bold" where they are
// installed; otherwise Inter Black and Comfortaa Bold from Debian's font packages. Each
// caption is laid out once per font and kept, since laying out text is most of a paint.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <array>
#include <string>
#include <unordered_map>

#include "ui/controls.h"

namespace ui::qt {

// A caption laid out in its font, as glyphs placed from its top-left corner: its advance,
// by which it is aligned, and the box its ink covers (italics reach past the advance).
struct LaidOutText {
    QList<QGlyphRun> glyphs;
    qreal advance = 0;
    QRectF ink;
};

class Fonts {
public:
    const LaidOutText& laidOut(const Font& font, const std::string& caption);

    static QFont make(const Font& font);
    static int pixelSize(int centipoints) { return (centipoints * 96 + 3600) / 7200; }  // at 96 dpi
    static QFont buttonFont();  // the interface font at 8 point

private:
    struct Face {
        Font wanted;
        QFont font;
        std::unordered_map<std::string, LaidOutText> captions;
    };
    // The clock shows a new caption every second: past this many, a face starts afresh.
    static constexpr std::size_t maxCaptions = 512;

    Face& face(const Font& font);

    std::array<Face, 4> cache_{};
    std::size_t used_ = 0;
};

}  // namespace ui::qt
