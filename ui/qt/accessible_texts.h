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
    TextNode(TreeRoot& root, QAccessibleInterface* parent, AccessibleText text);

    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString name() const override { return showing() ? qs(text_.name()) : QString(); }
    Rect area() const override { return text_.rect(); }
    bool showing() const override { return text_.visible(); }
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;

    void tellChanges() override;

private:
    AccessibleText text_;
    std::vector<std::string> told_;
};

// The time and the count as the window's status bar, "Time: 12 seconds, 10 numbers gone":
// Orca's status-bar command reads it. It holds the latest news: Orca says a notification
// inside a status bar without the role word, which would double a call's length.
class StatusBarNode final : public Node {
public:
    StatusBarNode(TreeRoot& root, QAccessibleInterface* parent, AccessibleText time, AccessibleText count);

    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QString name() const override;
    Rect area() const override;
    bool showing() const override { return time_.visible(); }

    void holdNews(const Node* latest) { news_ = latest; }
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return news_ ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* c) const override { return c && c == news_ ? 0 : -1; }

    void tellChanges() override;

private:
    AccessibleText time_, count_;
    const Node* news_ = nullptr;
    QString told_;
};

}  // namespace ui::qt
