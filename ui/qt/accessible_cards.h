#pragma once
// The cards in the tree: a group per card holding its banner and its three sub-cards as
// 5 x 5 tables of cells under B I N G O. What a cell and a card say, their states and
// outcome, comes from the game's view, never from their paint.

#include <array>

#include "ui/accessible_tree.h"
#include "ui/qt/accessible_node.h"

namespace ui::qt {

class SubCardNode;

// A card: its banner and its three sub-cards; its description tells how its game ended.
class CardNode final : public Node {
public:
    CardNode(TreeRoot& root, QAccessibleInterface* parent, const CardView& view);

    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QString name() const override { return qs(view_->name); }
    QString description() const override;
    Rect area() const override { return view_->rect; }

    // The object of the card's cell 0-74.
    Node* cell(int index) const;

    void tellChanges() override;
    void remember() override;

private:
    CardOutcome outcome() const;

    const CardView* view_;
    std::array<SubCardNode*, card::subCards> subCards_{};
    CardOutcome told_ = CardOutcome::Open;
};

}  // namespace ui::qt
