#pragma once
// The window as assistive technology finds it: the root of the tree, with the title, the
// cards, the calls, the status lines and the notices before the buttons and the latest
// news after them. It answers what every node asks of the root, and follows the window:
// the news and the changes after every change, and the keys of keyboard play while
// assistive technology listens.

#include <QAccessibleWidget>
#include <QPointer>
#include <array>
#include <vector>

#include "ui/accessible_tree.h"
#include "ui/qt/accessible_news.h"
#include "ui/qt/accessible_node.h"
#include "ui/qt/accessible_play.h"

namespace ui::qt {

class BingoWindow;
class CardNode;
class StatusBarNode;
class WindowFollower;

class WindowAccessible final : public QAccessibleWidget, public TreeRoot {
public:
    explicit WindowAccessible(BingoWindow& window);
    ~WindowAccessible() override;

    const WindowView& view() const override { return view_; }
    QRect onScreen(const Rect& r) const override;
    QSize pixelSize(const Rect& r) const override;
    QColor colour(Color c) const override;
    void clickCell(int card, int index) override;
    void describeButtons(const std::string& words) override;
    void own(Node* node) override;

    // The object of a cell, card 1-4 and cell 0-74.
    Node* cell(int card, int index) const;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The news first, then what else changed since the last time: a screen reader that
    // falls behind on what follows has the news already. The news alone, before the
    // window's focus moves at the end of a game, so that it is said before the focus.
    void tellNews();
    void tellNewsAgain() override;
    void tellChanges();
    // A key pressed on a button, taken for keyboard play while anyone listens.
    bool takesKey(const QKeyEvent& key);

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
    QPointer<WindowFollower> following_;  // the window's child, gone with the window
};

}  // namespace ui::qt
