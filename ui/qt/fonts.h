#pragma once
// The label fonts as Qt fonts. "Arial Black" and "Arial Rounded MT Bold" where they are
// installed; otherwise Inter Black and Comfortaa Bold from Debian's font packages.

#include <QFont>
#include <array>
#include <utility>

#include "ui/controls.h"

namespace ui::qt {

class Fonts {
public:
    const QFont& get(const Font& font);  // built once per distinct font

    static QFont make(const Font& font);
    static int pixelSize(int centipoints) { return (centipoints * 96 + 3600) / 7200; }  // at 96 dpi
    static QFont buttonFont();  // the interface font at 8 point

private:
    std::array<std::pair<Font, QFont>, 4> cache_{};
    std::size_t used_ = 0;
};

}  // namespace ui::qt
