#pragma once
// The texts of the window in the tree: the title and version, the status lines and the
// notices, each a caption or labels read as one line.

#include <string>
#include <vector>

#include "ui/accessible_tree.h"
#include "ui/qt/accessible_node.h"

namespace ui::qt {

class TextNode final : public Node {
public:
    TextNode(WindowAccessible& root, QAccessibleInterface* parent, AccessibleText text);

    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString name() const override { return qs(text_.name()); }
    Rect area() const override { return text_.rect(); }
    bool showing() const override { return text_.visible(); }
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;

    void tellChanges() override;

private:
    AccessibleText text_;
    std::vector<std::string> told_;
};

}  // namespace ui::qt
