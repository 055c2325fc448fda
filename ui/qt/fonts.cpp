#include "ui/qt/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <QTextLayout>

namespace ui::qt {
namespace {

// Asks about this one family only; hasFamily() lists every family and resolves the name
// through fontconfig's aliases, ten times as long at start-up.
bool installed(const QString& family) { return !QFontDatabase::styles(family).isEmpty(); }

}  // namespace

QFont Fonts::make(const Font& wanted) {
    QFont font;
    int weight = wanted.weight;
    if (wanted.face == FontFace::ArialBlack) {
        static const bool arialBlack = installed(QStringLiteral("Arial Black"));
        font.setFamilies(QStringList{arialBlack ? QStringLiteral("Arial Black") : QStringLiteral("Inter")});
        weight = QFont::Black;
    } else {
        static const bool arialRounded = installed(QStringLiteral("Arial Rounded MT Bold"));
        font.setFamilies(QStringList{arialRounded ? QStringLiteral("Arial Rounded MT Bold") : QStringLiteral("Comfortaa")});
        if (!arialRounded) weight = QFont::Bold;  // the rounded face is bold by design
    }
    font.setPixelSize(pixelSize(wanted.centipoints));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(wanted.italic);
    return font;
}

Fonts::Face& Fonts::face(const Font& wanted) {
    for (std::size_t k = 0; k < used_; ++k)
        if (cache_[k].wanted == wanted) return cache_[k];
    if (used_ == cache_.size()) used_ = 0;  // more faces than the window uses: start over
    cache_[used_] = {wanted, make(wanted), {}};
    return cache_[used_++];
}

const LaidOutText& Fonts::laidOut(const Font& wanted, const std::string& caption) {
    Face& f = face(wanted);
    if (auto found = f.captions.find(caption); found != f.captions.end()) return found->second;
    if (f.captions.size() >= maxCaptions) f.captions.clear();
    QTextLayout layout(QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())), f.font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    LaidOutText laid{layout.glyphRuns(), line.horizontalAdvance(), {}};
    for (const QGlyphRun& run : laid.glyphs) laid.ink |= run.boundingRect();
    return f.captions.emplace(caption, std::move(laid)).first->second;
}

QFont Fonts::buttonFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);  // 8 point at 96 dpi
    return font;
}

}  // namespace ui::qt
