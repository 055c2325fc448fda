#include "ui/qt/accessible_news.h"

#include <string>
#include <utility>

namespace ui::qt {

// A piece of news, as a notification: its text, and name, are the news. It lies off the
// screen, the size of the row of calls: the calls are seen in the row, and a review of
// the screen, which leaves out what lies off it, says each call once.
class NewsNode final : public Node, public QAccessibleTextInterface {
public:
    using Node::Node;

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString name() const override { return said_; }
    Rect area() const override { return root_->view().callRow; }
    QRect rect() const override { return offScreen(); }
    bool showing() const override { return latest_ && !said_.isEmpty(); }
    bool toldAsHidden() const override { return true; }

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
        tell(changed);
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

NewsInTurn::NewsInTurn(TreeRoot& root, QAccessibleInterface* parent, const WindowView& view)
    : root_(&root), news_(view) {
    for (int k = 0; k < notifications; ++k) shown_.push_back(root.make<NewsNode>(root, parent));
}

void NewsInTurn::tellNews() {
    const Phase phase = root_->game().phase();
    if (phase != phase_ && phase != Phase::Ended) root_->describeButtons({});  // the last game's news is done
    phase_ = phase;
    const std::string message = news_.message();
    if (message.empty()) return;
    said_ = message;
    showNext(message);
    root_->describeButtons(message);
}

void NewsInTurn::tellAgain() {
    if (!said_.empty()) showNext(said_);
}

void NewsInTurn::showNext(const std::string& message) {
    NewsNode* before = shown_[latest_];
    latest_ = (latest_ + 1) % shown_.size();
    shown_[latest_]->say(message);
    before->giveWay();
}

Node* NewsInTurn::latest() const { return shown_[latest_]; }

}  // namespace ui::qt
