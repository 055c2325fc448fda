#include "ui/qt/accessible_play.h"

#include <QKeyEvent>
#include <optional>

#include "ui/qt/accessible_window.h"
#include "ui/qt/bingo_window.h"

namespace ui::qt {
namespace {

struct Key {
    PlayKey key;
    int digit;
};

std::optional<Key> playKey(const QKeyEvent& e) {
    if (e.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return std::nullopt;  // Alt keys stay the buttons'
    const int k = e.key();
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

QRect CurrentCellNode::rect() const {
    const QRect cell = root_->bingoWindow().pixelRect(area());
    return {-1 - cell.width(), -1 - cell.height(), cell.width(), cell.height()};
}

QAccessible::State CurrentCellNode::state() const {
    QAccessible::State s = Node::state();
    s.focusable = true;
    s.focused = focused_;
    return s;
}

void CurrentCellNode::say(const QString& words) {
    said_ = words;
    focused_ = true;
    QAccessible::State focus;
    focus.focused = true;
    QAccessibleStateChangeEvent changed(this, focus);
    tell(changed);
    tell(this, QAccessible::Focus);
}

CurrentCell::CurrentCell(WindowAccessible& root, QAccessibleInterface* parent)
    : play_(root.game()), nodes_{root.make<CurrentCellNode>(root, parent), root.make<CurrentCellNode>(root, parent)} {}

void CurrentCell::say(const std::string& words) {
    nodes_[1 - next_]->loseFocus();
    nodes_[next_]->say(QString::fromStdString(words));
    next_ = 1 - next_;
}

void CurrentCell::loseFocus() {
    for (CurrentCellNode* n : nodes_) n->loseFocus();
}

PlayKeys::PlayKeys(BingoWindow& window) : QObject(&window), window_(window) {}

bool PlayKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !assistiveTechnologyListens()) return QObject::eventFilter(watched, event);
    const std::optional<Key> key = playKey(*static_cast<QKeyEvent*>(event));
    WindowAccessible* tree = key ? WindowAccessible::of(window_) : nullptr;
    if (!tree) return QObject::eventFilter(watched, event);
    CurrentCell& current = tree->currentCell();
    KeyboardPlay& play = current.play();
    switch (play.press(key->key, key->digit)) {
        case KeyboardPlay::Effect::None: break;
        case KeyboardPlay::Effect::Moved: current.sayCurrent(); break;
        case KeyboardPlay::Effect::Place: current.sayPlace(); break;
        case KeyboardPlay::Effect::News: tree->tellNewsAgain(); break;
        case KeyboardPlay::Effect::Mark:
            window_.clickCell(window_.controls().cells(play.card())[static_cast<std::size_t>(play.cell())]);
            // The end of a game is told by its news, and the focus has moved on.
            if (tree->game().phase() == Phase::Playing) current.sayCurrent();
            break;
    }
    return true;
}

}  // namespace ui::qt
