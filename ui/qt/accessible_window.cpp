/*
 * Presents the bingo window to assistive technology as a tree of nodes built once in the
 * constructor, and keeps it in step with the window. The window calls the Following object from
 * sync(), before the buttons change and again when all is up to date, and offers it the buttons'
 * keys. Children are numbered in three runs, the nodes of top_, the widget's own children and the
 * status bar; child(), childCount() and indexOfChild() must agree on that order.
 */
#include "ui/qt/accessible_window.h"

#include <QPushButton>
#include <algorithm>

#include "ui/qt/accessible_calls.h"
#include "ui/qt/accessible_cards.h"
#include "ui/qt/accessible_texts.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/label_painter.h"
#include "ui/qt/window_follower.h"

namespace ui::qt {
namespace {

// The window knows only the WindowFollower interface; this passes its calls on to the tree.
class Following final : public WindowFollower {
public:
    explicit Following(WindowAccessible& tree) : tree_(tree) {}

    void beforeFocusMoves() override { tree_.tellNews(); }
    void caughtUp() override { tree_.tellChanges(); }
    bool takesKey(const QKeyEvent& key) override { return tree_.takesKey(key); }

private:
    WindowAccessible& tree_;
};

}  // namespace

// Members are initialised in the order of their declaration, and current_, status_ and news_ are
// handed this object while that goes on. What they use of it, such as view_ and owned_, has to
// stay declared before them.
WindowAccessible::WindowAccessible(BingoWindow& window)
    : QAccessibleWidget(&window, QAccessible::Window),
      window_(window),
      view_(windowView(window.controls(), window.game())),
      current_(*this, this),
      status_(make<StatusBarNode>(*this, this, view_.status[0], view_.status[1])),
      news_(*this, status_, view_) {
    status_->holdNews(news_.latest());
    for (const AccessibleText& t : view_.heading) top_.push_back(make<TextNode>(*this, this, t));
    for (const CardView& card : view_.cards) {
        CardNode* node = make<CardNode>(*this, this, card);
        // Cards count from 1 and the array from 0: card 4 goes to cards_[3].
        cards_[static_cast<std::size_t>(card.number - 1)] = node;
        top_.push_back(node);
    }
    top_.push_back(make<CallListNode>(*this, this));
    top_.push_back(make<TextNode>(*this, this, view_.bestTime()));
    for (const AccessibleText& t : view_.notices) top_.push_back(make<TextNode>(*this, this, t));
    for (CurrentCellNode* n : current_.nodes()) top_.push_back(n);
    for (Node* n : top_) n->remember();
    status_->remember();
    following_ = new Following(*this);
    window.follow(following_);
}

// Qt deletes the interface as the window goes, before the window's children, or sooner:
// the following ends with it.
WindowAccessible::~WindowAccessible() {
    // Null if the window has already deleted its child, and deleting null does nothing. Otherwise
    // this also clears the window's own pointer to it, so no later sync() can reach the nodes
    // deleted next.
    delete following_;
    // own() registered the nodes with Qt, so they are deleted through Qt by their id; a plain
    // delete would leave Qt's cache pointing at freed memory.
    for (Node* node : owned_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(node));
}

QRect WindowAccessible::onScreen(const Rect& r) const {
    // Only the part inside the window counts. An area wholly outside it gives an empty rectangle
    // rather than a place on the screen.
    const QRect local = window_.pixelRect(r).intersected(window_.rect());
    return local.isEmpty() ? QRect() : QRect(window_.mapToGlobal(local.topLeft()), local.size());
}

QSize WindowAccessible::pixelSize(const Rect& r) const { return window_.pixelRect(r).size(); }

QColor WindowAccessible::colour(Color c) const { return toQColor(c, window_.palette()); }

void WindowAccessible::clickCell(int card, int index) {
    window_.clickCell(window_.controls().cells(card)[static_cast<std::size_t>(index)]);
}

void WindowAccessible::describeButtons(const std::string& words) {
    const QString description = QString::fromStdString(words);
    for (const Button* b : window_.controls().buttons()) window_.qtButton(*b)->setAccessibleDescription(description);
}

void WindowAccessible::own(Node* node) {
    QAccessible::registerAccessibleInterface(node);
    owned_.push_back(node);
}

Node* WindowAccessible::cell(int card, int index) const {
    if (card < 1 || card > card::cards || index < 0 || index > card::lastCell) return nullptr;
    return cards_[static_cast<std::size_t>(card - 1)]->cell(index);
}

int WindowAccessible::childCount() const { return topCount() + QAccessibleWidget::childCount() + 1; }

// With 12 nodes in top_ and 3 widget children, indexes 0 to 11 are the nodes, 12 to 14 the widgets
// and 15 the status bar; 16 gives null.
QAccessibleInterface* WindowAccessible::child(int index) const {
    if (index < 0) return nullptr;
    if (index < topCount()) return top_[static_cast<std::size_t>(index)];
    index -= topCount();
    if (index < QAccessibleWidget::childCount()) return QAccessibleWidget::child(index);
    return index == QAccessibleWidget::childCount() ? status_ : nullptr;
}

int WindowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto it = std::find(top_.begin(), top_.end(), child);
    if (it != top_.end()) return static_cast<int>(it - top_.begin());
    if (child == status_) return topCount() + QAccessibleWidget::childCount();
    const int widget = QAccessibleWidget::indexOfChild(child);
    // A stranger's -1 must be kept as it is: added to a topCount() of 12 it would become 11, the
    // index of the last node in top_.
    return widget < 0 ? -1 : topCount() + widget;
}

// Buttons lie in front of everything the window paints.
QAccessibleInterface* WindowAccessible::childAt(int x, int y) const {
    for (int k = 0; k < QAccessibleWidget::childCount(); ++k) {
        QAccessibleInterface* button = QAccessibleWidget::child(k);
        if (button && !button->state().invisible && button->rect().contains(x, y)) return button;
    }
    // Searched from the end, so that where two areas overlap the later entry wins.
    for (auto it = top_.rbegin(); it != top_.rend(); ++it)
        if ((*it)->showing() && (*it)->rect().contains(x, y)) return *it;
    return nullptr;
}

void WindowAccessible::tellNews() {
    news_.tellNews();
    // The status bar's only child is the news object it was last handed, so it is handed the
    // latest after every telling.
    status_->holdNews(news_.latest());
}

void WindowAccessible::tellNewsAgain() {
    news_.tellAgain();
    status_->holdNews(news_.latest());
}

void WindowAccessible::tellChanges() {
    news_.tellNews();
    status_->holdNews(news_.latest());
    status_->tellChanges();
    for (Node* n : top_) n->tellChanges();
    current_.play().follow();
    if (game().phase() != Phase::Playing) current_.loseFocus();  // the window's button has it
}

// The listening test comes first: with nobody listening press() is not run, the current cell stays
// where it is and the button gets the key.
bool WindowAccessible::takesKey(const QKeyEvent& key) { return assistiveTechnologyListens() && current_.press(key); }

}  // namespace ui::qt
