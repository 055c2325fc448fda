#pragma once
// The window icon: a black diagonal cross with a dark grey shadow, at 32 and 16 pixels.

#include <QIcon>

namespace ui::qt {
QIcon iconArtwork();
}
