/*
 * Gives the window's labels to assistive technology as static texts and a status bar. Each node
 * keeps the words it last told; tellChanges() compares them with the present ones and sends a name
 * change only where a listener would now read something else.
 */
#include "ui/qt/accessible_texts.h"

namespace ui::qt {

TextNode::TextNode(TreeRoot& root, QAccessibleInterface* parent, AccessibleText text)
    : Node(root, parent), text_(std::move(text)) {
    for (const Label* l : text_.labels) told_.push_back(l->caption());
}

QColor TextNode::foregroundColor() const { return root_->colour(text_.labels.front()->foreColor()); }
QColor TextNode::backgroundColor() const { return root_->colour(text_.labels.front()->backColor()); }

// Captions are copied even while the text is hidden, when name() is empty anyway. A text that
// changes unseen is therefore told once, when it appears.
void TextNode::tellChanges() {
    bool renamed = false;
    for (std::size_t k = 0; k < told_.size(); ++k) {
        const std::string& now = text_.labels[k]->caption();
        if (told_[k] != now) {
            told_[k] = now;  // compared and copied in place, without allocating
            renamed = true;
        }
    }
    const bool shown = showing();
    if (shown != showed_ || (renamed && shown)) tell(this, QAccessible::NameChanged);
    showed_ = shown;
}

StatusBarNode::StatusBarNode(TreeRoot& root, QAccessibleInterface* parent, AccessibleText time,
                             AccessibleText count)
    : Node(root, parent), time_(std::move(time)), count_(std::move(count)), told_(name()) {}

QString StatusBarNode::name() const {
    if (!showing()) return {};
    std::string words = time_.name();
    if (count_.visible()) words += ", " + count_.name();
    return qs(words);
}

Rect StatusBarNode::area() const {
    // Gathered in a copy, so that time_ keeps only its own labels and name() its words.
    AccessibleText both = time_;
    both.labels.insert(both.labels.end(), count_.labels.begin(), count_.labels.end());
    return both.rect();
}

QAccessibleInterface* StatusBarNode::child(int index) const {
    return index == 0 ? const_cast<Node*>(news_) : nullptr;
}

void StatusBarNode::tellChanges() {
    const QString now = name();
    if (now != told_) {
        told_ = now;
        tell(this, QAccessible::NameChanged);
    }
}

}  // namespace ui::qt
