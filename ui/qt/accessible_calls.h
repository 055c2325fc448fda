#pragma once
// The row of calls in the tree: a list of the calls on show, oldest first. A call that
// comes is added to it, one that leaves at the left is removed.

#include <vector>

#include "ui/qt/accessible_node.h"

namespace ui::qt {

class CallNode;

class CallListNode final : public Node {
public:
    CallListNode(TreeRoot& root, QAccessibleInterface* parent);

    QAccessible::Role role() const override { return QAccessible::List; }
    QString name() const override;
    Rect area() const override;
    bool showing() const override { return !onShow().empty(); }

    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return static_cast<int>(onShow().size()); }
    int indexOfChild(const QAccessibleInterface* c) const override;

    void tellChanges() override;
    void remember() override;

private:
    std::vector<int> onShow() const;
    CallNode* call(int number) const;

    std::vector<int> told_;
};

}  // namespace ui::qt
