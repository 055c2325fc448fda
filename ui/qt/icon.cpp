/*
 * Builds the icon from two XPM images, leaving Qt to choose by size.
 */
#include "ui/qt/icon.h"

#include <QPixmap>

#include "ui/qt/icon16.xpm"
#include "ui/qt/icon32.xpm"

namespace ui::qt {

QIcon iconArtwork() {
    QIcon icon;
    icon.addPixmap(QPixmap(icon32_xpm));
    icon.addPixmap(QPixmap(icon16_xpm));
    return icon;
}

}  // namespace ui::qt
