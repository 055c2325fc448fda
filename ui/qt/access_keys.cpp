/*
 * Finds a button by where the pressed key sits, not by the symbol it types: the native keycode
 * becomes a US letter, and that letter with Alt is compared to the mnemonic in each button's
 * caption.
 */
#include "ui/qt/access_keys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <array>
#include <utility>

namespace ui::qt {
namespace {

// The letter keys' X keycodes (evdev's, eight up) and their letters in the US layout.
constexpr std::array<std::pair<quint32, char>, 26> latinLetters{{
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'}, {32, 'O'},
    {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
    {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
}};

int latinLetter(quint32 keycode) {
    for (const auto& [code, letter] : latinLetters)
        if (code == keycode) return letter;
    return 0;
}

}  // namespace

QPushButton* latinAccessKeyButton(const QKeyEvent& e, std::span<QPushButton* const> buttons) {
    // The keypad flag is ignored; Alt with Shift or Ctrl still gives null.
    if ((e.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return nullptr;
    if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z) return nullptr;  // Qt's own match had its turn
    const int letter = latinLetter(e.nativeScanCode());
    if (!letter) return nullptr;
    // Qt::Key_A to Qt::Key_Z equal the ASCII capitals, so the letter converts directly: keycode 38
    // gives 'A', hence Alt+A.
    const QKeySequence pressed(Qt::ALT | Qt::Key(letter));
    // Where two captions share a letter, the first in the span wins.
    for (QPushButton* b : buttons)
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == pressed) return b;
    return nullptr;
}

}  // namespace ui::qt
