#include "ui/qt/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui::qt {

QFont Fonts::make(const Font& spec) {
    QFont font;
    int weight = spec.weight;
    if (spec.face == FontFace::ArialBlack) {
        static const bool installed = QFontDatabase::hasFamily(QStringLiteral("Arial Black"));
        font.setFamilies(QStringList{installed ? QStringLiteral("Arial Black") : QStringLiteral("Inter")});
        weight = QFont::Black;
    } else {
        static const bool installed = QFontDatabase::hasFamily(QStringLiteral("Arial Rounded MT Bold"));
        font.setFamilies(QStringList{installed ? QStringLiteral("Arial Rounded MT Bold") : QStringLiteral("Comfortaa")});
        if (!installed) weight = QFont::Bold;  // the rounded face is bold by design
    }
    font.setPixelSize(pixelSize(spec.centipoints));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(spec.italic);
    return font;
}

const QFont& Fonts::get(const Font& spec) {
    for (std::size_t k = 0; k < used_; ++k)
        if (cache_[k].first == spec) return cache_[k].second;
    if (used_ == cache_.size()) used_ = 0;  // more faces than the window uses: start over
    cache_[used_] = {spec, make(spec)};
    return cache_[used_++].second;
}

QFont Fonts::buttonFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);  // 8 point at 96 dpi
    return font;
}

}  // namespace ui::qt
