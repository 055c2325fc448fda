#pragma once
// Where the window goes on an area of a screen: its frame centred on the area. Where the
// window with its frame does not fit there, uniformly smaller, so that it does; never
// smaller than fits a 640 x 480 screen, and on a screen smaller still its title bar on the
// area.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace ui::qt {

struct Placement {
    qreal scale = 1;
    QRect client;  // the client area's geometry on the screen, scaled
    friend bool operator==(const Placement&, const Placement&) = default;
};

// `client` at full size; `frame` as the window manager adds it, none without one.
Placement place(QSize client, QMargins frame, QRect available);

// Scales that lay `client` out in the same pixels are the same scale.
bool sameScale(qreal a, qreal b, QSize client);

// Where the window goes when its screen changes, from where it is (`current`, at its
// scale): kept there while that scale is still the one that fits and the window with its
// frame lies wholly on the area; otherwise placed anew, as at opening.
Placement refit(const Placement& current, QSize client, QMargins frame, QRect available);

}  // namespace ui::qt
