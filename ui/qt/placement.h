#pragma once
// Where the window opens: its frame centred on the available area of its screen. Where
// the window with its frame does not fit there, it opens uniformly smaller, so that it
// does; never smaller than fits a 640 x 480 screen, and on a screen smaller still its
// title bar opens on the screen. Chosen before the window is first shown, and again
// whenever its screen changes.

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

// Where the window goes when its screen changes, from where it is (`current`, at its
// scale): kept there while that scale is still the one that fits and the window with its
// frame lies wholly on the area; otherwise placed anew, as at opening.
Placement refit(const Placement& current, QSize client, QMargins frame, QRect available);

// Places the window with the frame its window manager will add, and shows it; from then
// on it follows its screen.
void showPlaced(BingoWindow& window);

}  // namespace ui::qt
