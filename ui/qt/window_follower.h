#pragma once
// What follows the bingo window from beside it, as its interface for assistive technology
// does: told when the window catches up with a change, and offered the keys pressed on the
// window's buttons before the buttons take them. The window keeps it as a child; deleting
// it sooner, as its maker may, ends the following.

#include <QObject>

class QKeyEvent;

namespace ui::qt {

class WindowFollower : public QObject {
public:
    using QObject::QObject;

    // Something changed: first before the buttons are shown and hidden, which moves the
    // focus; then once the window shows it all.
    virtual void beforeFocusMoves() = 0;
    virtual void caughtUp() = 0;
    // Whether it takes the key; a key taken goes no further.
    virtual bool takesKey(const QKeyEvent& key) = 0;
};

}  // namespace ui::qt
