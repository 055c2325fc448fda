#include "ui/qt/accessible_texts.h"

#include "ui/qt/accessible_window.h"

namespace ui::qt {

TextNode::TextNode(WindowAccessible& root, QAccessibleInterface* parent, AccessibleText text)
    : Node(root, parent), text_(std::move(text)) {
    for (const Label* l : text_.labels) told_.push_back(l->caption());
}

QColor TextNode::foregroundColor() const { return root_->colour(text_.labels.front()->foreColor()); }
QColor TextNode::backgroundColor() const { return root_->colour(text_.labels.front()->backColor()); }

void TextNode::tellChanges() {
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

}  // namespace ui::qt
