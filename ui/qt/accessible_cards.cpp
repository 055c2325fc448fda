#include "ui/qt/accessible_cards.h"

#include <string>
#include <vector>

#include "ui/accessible_labels.h"

namespace ui::qt {
namespace {

// A card's banner, said as one word for the letters painted apart; it shows while the
// card is disqualified, and its text is lost on its ground otherwise.
class BannerNode final : public Node {
public:
    BannerNode(TreeRoot& root, QAccessibleInterface* parent, const CardView& card)
        : Node(root, parent), card_(&card) {}

    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString name() const override { return showing() ? qs(bannerWords) : QString(); }
    Rect area() const override { return card_->banner->rect(); }
    bool showing() const override {
        return card_->banner->visible() && root_->game().outcome(card_->number) == CardOutcome::Disqualified;
    }
    QColor foregroundColor() const override { return root_->colour(card_->banner->foreColor()); }
    QColor backgroundColor() const override { return root_->colour(card_->banner->backColor()); }

private:
    const CardView* card_;
};

class HeaderNode final : public Node {
public:
    HeaderNode(TreeRoot& root, QAccessibleInterface* parent, const Label& label) : Node(root, parent), label_(&label) {}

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
    CellNode(TreeRoot& root, QAccessibleInterface* parent, const Label& label, int card, int index, int row,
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
        if (action == pressAction()) root_->clickCell(card_, index_);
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

}  // namespace

// A 5 x 5 sub-card: the cells row by row under B I N G O. The card paints its headers
// once, above the top sub-card, so only the top one holds them, before its cells; the
// others name them as their column headers, and a review of the screen reads each letter
// once.
class SubCardNode final : public Node, public QAccessibleTableInterface {
public:
    SubCardNode(TreeRoot& root, QAccessibleInterface* parent, const SubCardView& view, int cardNumber,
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
    Node* cell(int row, int column) const {
        return children_[static_cast<std::size_t>(firstCell_ + card::columns * row + column)];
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

CardNode::CardNode(TreeRoot& root, QAccessibleInterface* parent, const CardView& view)
    : Node(root, parent), view_(&view) {
    adopt<BannerNode>(view);
    const SubCardNode* top = nullptr;
    for (const SubCardView& sub : view.subCards) {
        SubCardNode* made = adopt<SubCardNode>(sub, view.number, top);
        subCards_[static_cast<std::size_t>(sub.place)] = made;
        if (!top) top = made;
    }
}

QString CardNode::description() const { return qs(outcomeWords(outcome())); }

Node* CardNode::cell(int index) const {
    return subCards_[static_cast<std::size_t>(card::subCardOf(index))]->cell(card::rowOf(index), card::columnOf(index));
}

void CardNode::tellChanges() {
    if (outcome() != told_) {
        told_ = outcome();
        tell(this, QAccessible::DescriptionChanged);
    }
    Node::tellChanges();
}

void CardNode::remember() {
    told_ = outcome();
    Node::remember();
}

CardOutcome CardNode::outcome() const { return root_->game().outcome(view_->number); }

}  // namespace ui::qt
