#include "ui/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ui/accessible_labels.h"
#include "ui/accessible_tree.h"
#include "ui/announcements.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/label_painter.h"

namespace ui::qt {
namespace {

class WindowAccessible;
class NewsNode;

AccessibleEventSink sink = &QAccessible::updateAccessibility;

void tell(QAccessibleInterface* iface, QAccessible::Event type) {
    QAccessibleEvent e(iface, type);
    sink(&e);
}

void tellShowing(QAccessibleInterface* iface, bool showing) {
    QAccessible::State changed;
    changed.invisible = true;
    QAccessibleStateChangeEvent e(iface, changed);
    sink(&e);
    tell(iface, showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}

QString qs(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// An object of the tree. None has a QObject of its own: the window's interface makes them
// all, registers them with Qt and has Qt delete them with it.
class Node : public QAccessibleInterface {
public:
    Node(WindowAccessible& root, QAccessibleInterface* parent) : root_(&root), parent_(parent) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
    }
    int childCount() const override { return static_cast<int>(children_.size()); }
    int indexOfChild(const QAccessibleInterface* c) const override {
        const auto it = std::find(children_.begin(), children_.end(), c);
        return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return name();
        if (t == QAccessible::Description) return description();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !showing();
        return s;
    }

    virtual QString name() const = 0;
    virtual QString description() const { return {}; }
    virtual Rect area() const = 0;  // in twips, as painted
    virtual bool showing() const { return true; }

    // Tells listeners what changed since the last time, then has the children tell theirs.
    virtual void tellChanges() {
        if (showing() != showed_) tellShowing(this, showed_ = !showed_);
        for (Node* c : children_) c->tellChanges();
    }
    virtual void remember() {
        showed_ = showing();
        for (Node* c : children_) c->remember();
    }

protected:
    template <class T, class... Args>
    T* adopt(Args&&... args);

    WindowAccessible* root_;
    QAccessibleInterface* parent_;
    std::vector<Node*> children_;
    bool showed_ = false;
};

std::vector<WindowAccessible*>& liveWindows() {
    static std::vector<WindowAccessible*> windows;
    return windows;
}

class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(BingoWindow& window);
    ~WindowAccessible() override;

    BingoWindow& bingoWindow() const { return window_; }
    const WindowView& view() const { return view_; }

    int childCount() const override { return topCount() + QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    template <class T, class... Args>
    T* make(Args&&... args) {
        auto* node = new T(std::forward<Args>(args)...);
        QAccessible::registerAccessibleInterface(node);
        owned_.push_back(node);
        return node;
    }

    QRect onScreen(const Rect& r) const {
        const QRect local = window_.pixelRect(r).intersected(window_.rect());
        return local.isEmpty() ? QRect() : QRect(window_.mapToGlobal(local.topLeft()), local.size());
    }
    const GameView& game() const { return *view_.game; }
    QColor colour(Color c) const { return toQColor(c, window_.palette()); }

    void tellChanges();

private:
    int topCount() const { return static_cast<int>(top_.size()); }

    BingoWindow& window_;
    WindowView view_;
    std::vector<Node*> top_;  // the window's own children, before its buttons
    Announcements news_;
    std::vector<NewsNode*> newsShown_;  // in turn; the window's last child is the latest
    std::size_t latest_ = 0;
    std::vector<Node*> owned_;
};

template <class T, class... Args>
T* Node::adopt(Args&&... args) {
    T* node = root_->make<T>(*root_, this, std::forward<Args>(args)...);
    children_.push_back(node);
    return node;
}

QWindow* Node::window() const { return root_->window(); }
QRect Node::rect() const { return root_->onScreen(area()); }

// Among overlapping children the later one lies in front: cells overlap their right and
// lower neighbours by a pixel, and those come later in reading order.
QAccessibleInterface* Node::childAt(int x, int y) const {
    for (int k = childCount() - 1; k >= 0; --k) {
        QAccessibleInterface* c = child(k);
        if (c && !c->state().invisible && c->rect().contains(x, y)) return c;
    }
    return nullptr;
}

// A caption, or labels read as one line.
class TextNode final : public Node {
public:
    TextNode(WindowAccessible& root, QAccessibleInterface* parent, AccessibleText text)
        : Node(root, parent), text_(std::move(text)) {
        for (const Label* l : text_.labels) told_.push_back(l->caption());
    }

    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString name() const override { return qs(text_.name()); }
    Rect area() const override { return text_.rect(); }
    bool showing() const override { return text_.visible(); }
    QColor foregroundColor() const override { return root_->colour(text_.labels.front()->foreColor()); }
    QColor backgroundColor() const override { return root_->colour(text_.labels.front()->backColor()); }

    void tellChanges() override {
        bool renamed = false;
        for (std::size_t k = 0; k < told_.size(); ++k) {
            const std::string& now = text_.labels[k]->caption();
            if (told_[k] != now) {
                told_[k] = now;  // compared and copied in place, without allocating
                renamed = true;
            }
        }
        if (renamed) tell(this, QAccessible::NameChanged);
        Node::tellChanges();
    }

private:
    AccessibleText text_;
    std::vector<std::string> told_;
};

// A card's banner, said as one word for the letters painted apart; it shows while the
// card is disqualified, and its text is lost on its ground otherwise.
class BannerNode final : public Node {
public:
    BannerNode(WindowAccessible& root, QAccessibleInterface* parent, const CardView& card)
        : Node(root, parent), card_(&card) {}

    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString name() const override { return qs(bannerWords); }
    Rect area() const override { return card_->banner->rect(); }
    bool showing() const override {
        return card_->banner->visible() && root_->game().outcome(card_->number) == CardOutcome::Disqualified;
    }
    QColor foregroundColor() const override { return root_->colour(card_->banner->foreColor()); }
    QColor backgroundColor() const override { return root_->colour(card_->banner->backColor()); }

private:
    const CardView* card_;
};

class SubCardNode;

class HeaderNode final : public Node {
public:
    HeaderNode(WindowAccessible& root, QAccessibleInterface* parent, const Label& label) : Node(root, parent), label_(&label) {}

    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QString name() const override { return qs(heard(label_->caption())); }
    Rect area() const override { return label_->rect(); }
    bool showing() const override { return label_->visible(); }
    QColor backgroundColor() const override { return root_->colour(label_->backColor()); }

private:
    const Label* label_;
};

// A cell of a sub-card: its number, its state in words, and the press action, which
// clicks it as the mouse does.
class CellNode final : public Node, public QAccessibleActionInterface, public QAccessibleTableCellInterface {
public:
    CellNode(WindowAccessible& root, QAccessibleInterface* parent, const Label& label, int card, int index, int row,
             int column, QAccessibleInterface* header)
        : Node(root, parent), label_(&label), card_(card), index_(index), row_(row), column_(column), header_(header) {}

    QAccessible::Role role() const override { return QAccessible::Cell; }
    QString name() const override { return qs(heard(label_->caption())); }
    QString description() const override { return qs(cellStateWords(cellState())); }
    Rect area() const override { return label_->rect(); }
    bool showing() const override { return label_->visible(); }
    QAccessible::State state() const override {
        QAccessible::State s = Node::state();
        s.disabled = !label_->enabled();
        return s;
    }
    QColor foregroundColor() const override { return root_->colour(label_->foreColor()); }
    QColor backgroundColor() const override { return root_->colour(label_->backColor()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) root_->bingoWindow().clickCell(*label_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {header_}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent_; }

    // The player's mark is told as it happens. What the game changes on every card at once
    // is not told cell by cell: the lock at Start and at the end, the reveal, the cards
    // made plain again at New game. Hundreds of events in one moment make a screen reader
    // drop what comes with them, the end of the game among it; the buttons and the news
    // tell the moment, and a reader that asks a cell finds it as it is. New numbers are
    // told, so that what a reader keeps of the cards stays true.
    void tellChanges() override {
        if (told_.caption != label_->caption()) {
            told_.caption = label_->caption();
            tell(this, QAccessible::NameChanged);
        }
        const CellState now = cellState();
        if (told_.state != now && markedByThePlayer(now)) tell(this, QAccessible::DescriptionChanged);
        told_.state = now;
        Node::tellChanges();
    }
    void remember() override {
        told_ = {label_->caption(), cellState()};
        Node::remember();
    }

private:
    struct Told {
        std::string caption;
        CellState state = CellState::NotMarked;
    };
    CellState cellState() const { return root_->game().cellState(card_, index_); }

    const Label* label_;
    int card_, index_;
    int row_, column_;
    QAccessibleInterface* header_;
    Told told_;
};

// A 5 x 5 sub-card: the cells row by row under B I N G O. The card paints its headers
// once, above the top sub-card, so only the top one holds them, before its cells; the
// others name them as their column headers, and a review of the screen reads each letter
// once.
class SubCardNode final : public Node, public QAccessibleTableInterface {
public:
    SubCardNode(WindowAccessible& root, QAccessibleInterface* parent, const SubCardView& view, int cardNumber,
                const SubCardNode* top)
        : Node(root, parent), view_(&view) {
        if (top) {
            headers_ = top->headers_;
        } else {
            for (const Label* h : view.headers) headers_.push_back(adopt<HeaderNode>(*h));
        }
        firstCell_ = childCount();
        for (int row = 0; row < card::rows; ++row)
            for (int column = 0; column < card::columns; ++column)
                adopt<CellNode>(*view.cells[static_cast<std::size_t>(card::columns * row + column)], cardNumber,
                                card::cellAt(column, view.place, row), row, column,
                                headers_[static_cast<std::size_t>(column)]);
    }

    QAccessible::Role role() const override { return QAccessible::Table; }
    QString name() const override { return qs(view_->name); }
    Rect area() const override { return view_->rect; }

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= card::rows || column < 0 || column >= card::columns) return nullptr;
        return child(firstCell_ + card::columns * row + column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        return column >= 0 && column < card::columns ? headers_[static_cast<std::size_t>(column)]->text(QAccessible::Name)
                                                     : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return card::columns; }
    int rowCount() const override { return card::rows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    const SubCardView* view_;
    std::vector<QAccessibleInterface*> headers_;  // B to O
    int firstCell_ = 0;
};

// A card: its banner and its three sub-cards; its description tells how its game ended.
class CardNode final : public Node {
public:
    CardNode(WindowAccessible& root, QAccessibleInterface* parent, const CardView& view) : Node(root, parent), view_(&view) {
        adopt<BannerNode>(view);
        const SubCardNode* top = nullptr;
        for (const SubCardView& sub : view.subCards) {
            const SubCardNode* made = adopt<SubCardNode>(sub, view.number, top);
            if (!top) top = made;
        }
    }

    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QString name() const override { return qs(view_->name); }
    QString description() const override { return qs(outcomeWords(outcome())); }
    Rect area() const override { return view_->rect; }

    void tellChanges() override {
        if (outcome() != told_) {
            told_ = outcome();
            tell(this, QAccessible::DescriptionChanged);
        }
        Node::tellChanges();
    }
    void remember() override {
        told_ = outcome();
        Node::remember();
    }

private:
    CardOutcome outcome() const { return root_->game().outcome(view_->number); }

    const CardView* view_;
    CardOutcome told_ = CardOutcome::Open;
};

// One call while it is on show; every number has its own, so that a call keeps its
// object while the row glides and its caption moves from label to label.
class CallNode final : public Node {
public:
    CallNode(WindowAccessible& root, QAccessibleInterface* parent, int number) : Node(root, parent), number_(number) {}

    int number() const { return number_; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString name() const override { return qs(callWords(number_)); }
    Rect area() const override {
        for (const CallOnShow& c : root_->view().callsOnShow())
            if (c.number == number_) return c.label->rect();
        return {};
    }
    bool showing() const override { return area().width > 0; }
    void tellChanges() override {}
    void remember() override {}

private:
    int number_;
};

// The row of calls as a list of the calls on show, oldest first. A call that comes is
// added to it, one that leaves at the left is removed.
class CallListNode final : public Node {
public:
    CallListNode(WindowAccessible& root, QAccessibleInterface* parent) : Node(root, parent) {
        for (int n = 1; n <= card::numbers; ++n) adopt<CallNode>(n);
    }

    QAccessible::Role role() const override { return QAccessible::List; }
    QString name() const override { return QString::fromLatin1(callListName); }
    Rect area() const override { return root_->view().callRow; }
    bool showing() const override { return !onShow().empty(); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<int> shown = onShow();
        return index >= 0 && index < static_cast<int>(shown.size()) ? call(shown[static_cast<std::size_t>(index)]) : nullptr;
    }
    int childCount() const override { return static_cast<int>(onShow().size()); }
    int indexOfChild(const QAccessibleInterface* c) const override {
        const std::vector<int> shown = onShow();
        for (std::size_t k = 0; k < shown.size(); ++k)
            if (call(shown[k]) == c) return static_cast<int>(k);
        return -1;
    }

    void tellChanges() override {
        const std::vector<int> shown = onShow();
        if (shown == told_) return;
        for (int n : told_)
            if (std::find(shown.begin(), shown.end(), n) == shown.end()) tell(call(n), QAccessible::ObjectDestroyed);
        for (int n : shown)
            if (std::find(told_.begin(), told_.end(), n) == told_.end()) tell(call(n), QAccessible::ObjectCreated);
        told_ = shown;
        Node::tellChanges();
    }
    void remember() override {
        told_ = onShow();
        showed_ = showing();
    }

private:
    std::vector<int> onShow() const {
        std::vector<int> numbers;
        for (const CallOnShow& c : root_->view().callsOnShow()) numbers.push_back(c.number);
        return numbers;
    }
    CallNode* call(int number) const { return static_cast<CallNode*>(children_[static_cast<std::size_t>(number - 1)]); }

    std::vector<int> told_;
};

// A piece of news, as a notification: its text, and name, are the news. The window shows
// the latest of many in turn, so that a screen reader that falls behind and asks a
// notification for its text when it gets to the event still finds the news the event
// was for. It lies over the row of calls, where the calls are seen.
class NewsNode final : public Node, public QAccessibleTextInterface {
public:
    using Node::Node;

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString name() const override { return said_; }
    Rect area() const override { return root_->view().callRow; }
    bool showing() const override { return latest_ && !said_.isEmpty(); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }

    // The text's change carries the words; showing it anew is what makes a screen reader
    // present a notification.
    void say(const std::string& message) {
        const QString before = std::exchange(said_, QString::fromStdString(message));
        latest_ = true;
        tell(this, QAccessible::NameChanged);
        QAccessibleTextUpdateEvent changed(this, 0, before, said_);
        sink(&changed);
        tell(this, QAccessible::ObjectShow);
    }
    void giveWay() {
        latest_ = false;
        if (!said_.isEmpty()) tellShowing(this, false);
    }
    void tellChanges() override {}
    void remember() override {}

    // The text: the news, read-only, without selection or caret.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return said_.mid(start, end - start); }
    using Node::text;
    int characterCount() const override { return static_cast<int>(said_.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QString said_;
    bool latest_ = true;
};

WindowAccessible::WindowAccessible(BingoWindow& window)
    : QAccessibleWidget(&window, QAccessible::Window),
      window_(window),
      view_(windowView(window.controls(), window.game())),
      news_(view_) {
    auto add = [this](auto* node) { top_.push_back(node); };
    for (const AccessibleText& t : view_.heading) add(make<TextNode>(*this, this, t));
    for (const CardView& card : view_.cards) add(make<CardNode>(*this, this, card));
    add(make<CallListNode>(*this, this));
    for (const AccessibleText& t : view_.status) add(make<TextNode>(*this, this, t));
    for (const AccessibleText& t : view_.notices) add(make<TextNode>(*this, this, t));
    // More than the messages of a game, 75 calls and the end, so that a message keeps its
    // words however far behind a screen reader falls.
    constexpr int notificationsInTurn = 80;
    for (int k = 0; k < notificationsInTurn; ++k) newsShown_.push_back(make<NewsNode>(*this, this));
    for (Node* n : top_) n->remember();
    liveWindows().push_back(this);
}

WindowAccessible::~WindowAccessible() {
    std::erase(liveWindows(), this);
    for (Node* node : owned_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(node));
}

QAccessibleInterface* WindowAccessible::child(int index) const {
    if (index < 0) return nullptr;
    if (index < topCount()) return top_[static_cast<std::size_t>(index)];
    index -= topCount();
    if (index < QAccessibleWidget::childCount()) return QAccessibleWidget::child(index);
    return index == QAccessibleWidget::childCount() ? newsShown_[latest_] : nullptr;
}

int WindowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto it = std::find(top_.begin(), top_.end(), child);
    if (it != top_.end()) return static_cast<int>(it - top_.begin());
    if (child == newsShown_[latest_]) return topCount() + QAccessibleWidget::childCount();
    const int widget = QAccessibleWidget::indexOfChild(child);
    return widget < 0 ? -1 : topCount() + widget;
}

// Buttons lie in front of everything the window paints.
QAccessibleInterface* WindowAccessible::childAt(int x, int y) const {
    for (int k = 0; k < QAccessibleWidget::childCount(); ++k) {
        QAccessibleInterface* button = QAccessibleWidget::child(k);
        if (button && !button->state().invisible && button->rect().contains(x, y)) return button;
    }
    for (auto it = top_.rbegin(); it != top_.rend(); ++it)
        if (!(*it)->state().invisible && (*it)->rect().contains(x, y)) return *it;
    return nullptr;
}

// The news first: a screen reader that falls behind on what follows has it already.
void WindowAccessible::tellChanges() {
    const std::string message = news_.message();
    if (!message.empty()) {
        NewsNode* before = newsShown_[latest_];
        latest_ = (latest_ + 1) % newsShown_.size();
        newsShown_[latest_]->say(message);
        before->giveWay();
    }
    for (Node* n : top_) n->tellChanges();
}

QAccessibleInterface* windowFactory(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<BingoWindow*>(object)) return new WindowAccessible(*window);
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    (void)installed;
}

AccessibleEventSink setAccessibleEventSink(AccessibleEventSink next) { return std::exchange(sink, next); }

void announceAccessibleChanges(const BingoWindow& window) {
    for (WindowAccessible* w : liveWindows())
        if (&w->bingoWindow() == &window) w->tellChanges();
}

}  // namespace ui::qt
