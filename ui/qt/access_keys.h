#pragma once
// Access keys on any keyboard layout. Qt matches Alt with a letter against the letters
// of the keyboard's layouts; where the only layout is of another script (Russian, Greek,
// Hebrew) none is a Latin letter, so other desktop programs take the letter the same key
// bears on the Latin layout keyboards are marked with. Keys are told apart by their X
// keycode, which Qt passes on X11 and on Wayland alike.

#include <QPushButton>
#include <span>

class QKeyEvent;

namespace ui::qt {

// The visible button among `buttons` whose access key `e` presses by the Latin letter of
// its key; null where there is none, or where the layout has a Latin letter there itself.
QPushButton* latinAccessKeyButton(const QKeyEvent& e, std::span<QPushButton* const> buttons);

}  // namespace ui::qt
