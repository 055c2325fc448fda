/*
 * Turns key presses on the window's buttons into moves of a current cell and says the result.
 * CurrentCell::press() looks the key up, hands it to KeyboardPlay and acts on the effect that
 * comes back: it says the cell or its place, tells the news again, or clicks the cell through the
 * root. Words go to the two nodes in turn, and the one that spoke last gives up the focus before
 * the other takes it.
 */
#include "ui/qt/accessible_play.h"

#include <QKeyEvent>
#include <optional>

namespace ui::qt {
namespace {

struct Key {
    PlayKey key;
    int digit;
};

std::optional<Key> playKey(const QKeyEvent& e) {
    // Shift and the keypad flag pass, so a digit from the keypad counts like one from the top row;
    // Ctrl or Meta leaves the key to the button as well.
    if (e.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return std::nullopt;  // Alt keys stay the buttons'
    const int k = e.key();
    // Qt numbers the digit keys in sequence: Key_7 - Key_0 gives 7.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return Key{PlayKey::Digit, k - Qt::Key_0};
    switch (k) {
        case Qt::Key_Return: return Key{PlayKey::Mark, 0};
        case Qt::Key_PageDown: return Key{PlayKey::NextCard, 0};
        case Qt::Key_PageUp: return Key{PlayKey::PreviousCard, 0};
        case Qt::Key_Up: return Key{PlayKey::Up, 0};
        case Qt::Key_Down: return Key{PlayKey::Down, 0};
        case Qt::Key_Left: return Key{PlayKey::Left, 0};
        case Qt::Key_Right: return Key{PlayKey::Right, 0};
        case Qt::Key_L: return Key{PlayKey::Place, 0};
        default: return std::nullopt;
    }
}

}  // namespace

Rect CurrentCellNode::area() const { return root_->view().cards[0].subCards[0].cells[0]->rect(); }

QRect CurrentCellNode::rect() const { return offScreen(); }

QAccessible::State CurrentCellNode::state() const {
    QAccessible::State s = Node::state();
    s.focusable = true;
    s.focused = focused_;
    return s;
}

void CurrentCellNode::say(const QString& words) {
    // Words and focus are set before the events go out, as a listener may ask for name and state
    // while it handles them.
    said_ = words;
    focused_ = true;
    QAccessible::State focus;
    focus.focused = true;
    QAccessibleStateChangeEvent changed(this, focus);
    tell(changed);
    tell(this, QAccessible::Focus);
}

CurrentCell::CurrentCell(TreeRoot& root, QAccessibleInterface* parent)
    : root_(&root),
      play_(root.game()),
      nodes_{root.make<CurrentCellNode>(root, parent), root.make<CurrentCellNode>(root, parent)} {}

void CurrentCell::say(const std::string& words) {
    // With next_ at 0, node 1 spoke last: it loses the focus, node 0 speaks, and next_ becomes 1.
    nodes_[1 - next_]->loseFocus();
    nodes_[next_]->say(QString::fromStdString(words));
    next_ = 1 - next_;
}

void CurrentCell::loseFocus() {
    for (CurrentCellNode* n : nodes_) n->loseFocus();
}

bool CurrentCell::press(const QKeyEvent& e) {
    const std::optional<Key> key = playKey(e);
    if (!key) return false;
    switch (play_.press(key->key, key->digit)) {
        // A play key without effect still returns true below, so it does not go on to the button.
        case KeyboardPlay::Effect::None: break;
        case KeyboardPlay::Effect::Moved: sayCurrent(); break;
        case KeyboardPlay::Effect::Place: sayPlace(); break;
        case KeyboardPlay::Effect::News: root_->tellNewsAgain(); break;
        case KeyboardPlay::Effect::Mark:
            // The window's sync() runs inside this call when the cell takes the click, so the
            // phase read next is the one after it.
            root_->clickCell(play_.card(), play_.cell());
            // The end of a game is told by its news, and the focus has moved on.
            if (root_->game().phase() == Phase::Playing) sayCurrent();
            break;
    }
    return true;
}

}  // namespace ui::qt
