/*
 * Gives the tree's nodes their shared behaviour and the outlet for their events, which tell()
 * passes to the sink. Positions start from a node's area() and are turned into pixels by the root.
 * remember() takes the present showing as the baseline in showed_, and tellChanges() reports
 * departures from it, both working down through children_.
 */
#include "ui/qt/accessible_node.h"

#include <algorithm>
#include <utility>

namespace ui::qt {
namespace {

AccessibleEventSink sink = &QAccessible::updateAccessibility;

}  // namespace

AccessibleEventSink setAccessibleEventSink(AccessibleEventSink next) { return std::exchange(sink, next); }

void tell(QAccessibleEvent& event) { sink(&event); }

bool assistiveTechnologyListens() { return sink != &QAccessible::updateAccessibility || QAccessible::isActive(); }

void tell(QAccessibleInterface* iface, QAccessible::Event type) {
    QAccessibleEvent e(iface, type);
    tell(e);
}

void tellShowing(QAccessibleInterface* iface, bool showing) {
    // The event carries which flag changed, not its new value, so showing() must already give the
    // new answer when a listener asks for state().
    QAccessible::State changed;
    changed.invisible = true;
    QAccessibleStateChangeEvent e(iface, changed);
    tell(e);
    tell(iface, showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}

QString qs(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

QWindow* Node::window() const { return parent_->window(); }
QRect Node::rect() const { return root_->onScreen(area()); }

QRect Node::offScreen() const {
    const QSize size = root_->pixelSize(area());
    // A size of 40 x 20 gives x -41 and y -21, so the rectangle ends at pixel -2 both ways.
    return {-1 - size.width(), -1 - size.height(), size.width(), size.height()};
}

QAccessibleInterface* Node::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

int Node::indexOfChild(const QAccessibleInterface* c) const {
    const auto it = std::find(children_.begin(), children_.end(), c);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

// Among overlapping children the later one lies in front: cells overlap their right and
// lower neighbours by a pixel, and those come later in reading order.
QAccessibleInterface* Node::childAt(int x, int y) const {
    for (int k = childCount() - 1; k >= 0; --k) {
        // Going through the virtual childCount() and child() tests just what a node presents, such
        // as the calls on show. The cast relies on every child being a Node.
        auto* c = static_cast<Node*>(child(k));
        if (c && c->showing() && c->rect().contains(x, y)) return c;
    }
    return nullptr;
}

QString Node::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return name();
    if (t == QAccessible::Description) return description();
    return {};
}

QAccessible::State Node::state() const {
    QAccessible::State s;
    s.invisible = !showing() && toldAsHidden();
    return s;
}

void Node::tellChanges() {
    if (showing() != showed_) {
        // A node that hid and came back between two looks tells nothing.
        showed_ = !showed_;
        if (toldAsHidden())
            tellShowing(this, showed_);
        else
            tell(this, QAccessible::NameChanged);
    }
    // Done even when this node is unchanged, since a child can change on its own.
    for (Node* c : children_) c->tellChanges();
}

void Node::remember() {
    showed_ = showing();
    for (Node* c : children_) c->remember();
}

}  // namespace ui::qt
