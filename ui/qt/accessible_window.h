#pragma once
// The window as assistive technology finds it: the root of the tree, with the title, the
// cards, the calls, the status lines and the notices before the buttons and the latest
// news after them, and what every node asks of the window: where it lies on the screen,
// the game it tells of and its colours.

#include <QAccessibleWidget>
#include <array>
#include <vector>

#include "ui/accessible_tree.h"
#include "ui/qt/accessible_news.h"
#include "ui/qt/accessible_play.h"
#include "ui/qt/accessible_node.h"

namespace ui::qt {

class BingoWindow;
class CardNode;
class CurrentCellNode;
class StatusBarNode;

class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(BingoWindow& window);
    ~WindowAccessible() override;

    // The interface of a window that assistive technology has asked for, or none.
    static WindowAccessible* of(const BingoWindow& window);

    BingoWindow& bingoWindow() const { return window_; }
    const WindowView& view() const { return view_; }
    const GameView& game() const { return *view_.game; }
    QRect onScreen(const Rect& r) const;
    QColor colour(Color c) const;

    // A node of the tree, registered with Qt, which deletes it with this interface.
    template <class T, class... Args>
    T* make(Args&&... args) {
        T* node = new T(std::forward<Args>(args)...);
        own(node);
        return node;
    }
    void own(Node* node);

    // The object of a cell, card 1-4 and cell 0-74.
    Node* cell(int card, int index) const;
    // The current cell of keyboard play, as assistive technology is told of it.
    CurrentCell& currentCell() { return current_; }

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The news first, then what else changed since the last time: a screen reader that
    // falls behind on what follows has the news already. The news alone, before the
    // window's focus moves at the end of a game, so that it is said before the focus.
    void tellNews();
    void tellNewsAgain();
    void tellChanges();

private:
    int topCount() const { return static_cast<int>(top_.size()); }

    BingoWindow& window_;
    WindowView view_;
    std::vector<Node*> owned_;
    std::vector<Node*> top_;  // the window's own children, before its buttons
    std::array<CardNode*, card::cards> cards_{};
    CurrentCell current_;
    StatusBarNode* status_;   // the window's last child, holding the latest news
    NewsInTurn news_;
};

}  // namespace ui::qt
