/*
 * Keeps a node for every number from construction on, and presents as children only those whose
 * calls are in the row now. Child count, indexes and lookups are worked out from the view at each
 * query, while told_ holds the numbers listeners last heard of. tellChanges() reports the
 * difference between the two; remember() brings told_ up to date silently.
 */
#include "ui/qt/accessible_calls.h"

#include <algorithm>

#include "ui/accessible_labels.h"

namespace ui::qt {

// One call while it is on show; every number has its own, so that a call keeps its
// object while the row glides and its caption moves from label to label.
class CallNode final : public Node {
public:
    CallNode(TreeRoot& root, QAccessibleInterface* parent, int number) : Node(root, parent), number_(number) {}

    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString name() const override { return qs(callWords(number_)); }
    Rect area() const override {
        for (const CallOnShow& c : root_->view().callsOnShow())
            if (c.number == number_) return c.label->rect();
        return {};
    }
    bool showing() const override { return area().width > 0; }
    bool toldAsHidden() const override { return true; }
    // The list tells of calls coming and going; the base version, reached through the list's
    // Node::tellChanges(), would tell it twice.
    void tellChanges() override {}
    void remember() override {}

private:
    int number_;
};

CallListNode::CallListNode(TreeRoot& root, QAccessibleInterface* parent) : Node(root, parent) {
    // Adopted in number order, because call() finds number n at children_[n - 1].
    for (int n = 1; n <= card::numbers; ++n) adopt<CallNode>(n);
}

QString CallListNode::name() const { return showing() ? QString::fromLatin1(callListName) : QString(); }
Rect CallListNode::area() const { return root_->view().callRow; }

// The index counts calls on show, not numbers: with 12 and 40 in the row, index 1 is the node at
// children_[39].
QAccessibleInterface* CallListNode::child(int index) const {
    const std::vector<int> shown = onShow();
    return index >= 0 && index < static_cast<int>(shown.size()) ? call(shown[static_cast<std::size_t>(index)]) : nullptr;
}

int CallListNode::indexOfChild(const QAccessibleInterface* c) const {
    const std::vector<int> shown = onShow();
    for (std::size_t k = 0; k < shown.size(); ++k)
        if (call(shown[k]) == c) return static_cast<int>(k);
    return -1;
}

void CallListNode::tellChanges() {
    const std::vector<int> shown = onShow();
    if (shown == told_) return;
    // From 5, 9, 12 to 9, 12, 30, number 5 is told as destroyed and 30 as created. The node of 5
    // stays alive for later use.
    for (int n : told_)
        if (std::find(shown.begin(), shown.end(), n) == shown.end()) tell(call(n), QAccessible::ObjectDestroyed);
    for (int n : shown)
        if (std::find(told_.begin(), told_.end(), n) == told_.end()) tell(call(n), QAccessible::ObjectCreated);
    told_ = shown;
    // Tells the list's own change of name when the row fills or empties.
    Node::tellChanges();
}

void CallListNode::remember() {
    told_ = onShow();
    showed_ = showing();
}

std::vector<int> CallListNode::onShow() const {
    std::vector<int> numbers;
    for (const CallOnShow& c : root_->view().callsOnShow()) numbers.push_back(c.number);
    return numbers;
}

CallNode* CallListNode::call(int number) const {
    return static_cast<CallNode*>(children_[static_cast<std::size_t>(number - 1)]);
}

}  // namespace ui::qt
