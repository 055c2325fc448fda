#pragma once
// Where the window opens: its frame centred on the available area of its screen. Where
// the window with its frame does not fit there, it opens uniformly smaller, so that it
// does; never smaller than fits a 640 x 480 screen, and on a screen smaller still its
// title bar opens on the screen. Chosen once, before the window is first shown.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui::qt {

class BingoWindow;

struct Placement {
    qreal scale = 1;
    QRect client;  // the client area's geometry on the screen, scaled
};

// `client` at full size; `frame` as the window manager adds it, none without one.
Placement place(QSize client, QMargins frame, QRect available);

// Places the window with the frame its window manager will add, and shows it.
void showPlaced(BingoWindow& window);

}  // namespace ui::qt
