#pragma once
// The base of every object of the window's tree for assistive technology, and the events
// that tell listeners what changed. The nodes have no QObject of their own: the window's
// interface makes them all, registers them with Qt and has Qt delete them with it.

#include <QAccessible>
#include <QString>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/controls.h"

namespace ui::qt {

class WindowAccessible;

// Through the sink of setAccessibleEventSink (ui/qt/accessibility.h).
void tell(QAccessibleEvent& event);
void tell(QAccessibleInterface* iface, QAccessible::Event type);
void tellShowing(QAccessibleInterface* iface, bool showing);

QString qs(std::string_view s);

// Whether anyone hears the events: assistive technology through Qt, or a test's listener.
bool assistiveTechnologyListens();

class Node : public QAccessibleInterface {
public:
    Node(WindowAccessible& root, QAccessibleInterface* parent) : root_(&root), parent_(parent) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return static_cast<int>(children_.size()); }
    int indexOfChild(const QAccessibleInterface* c) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::State state() const override;

    virtual QString name() const = 0;
    virtual QString description() const { return {}; }
    virtual Rect area() const = 0;  // in twips, as painted
    virtual bool showing() const { return true; }
    // Qt 6.4 tells a reader of an object shown or hidden as "showing" and never as
    // "visible", and a reader keeps the "visible" it first read, so an object read while
    // hidden would stay out of its review for good. What comes and goes is told hidden
    // only where a reader presents its showing (the news) or where it leaves for good (a
    // call); the rest stays visible and, while hidden, has no words, which a review leaves
    // out, and its words coming back are told as a change of name.
    virtual bool toldAsHidden() const { return false; }

    // Tells listeners what changed since the last time, then has the children tell theirs.
    virtual void tellChanges();
    // What is so now is no news.
    virtual void remember();

protected:
    // A child made and registered, which Qt deletes with the window's interface.
    template <class T, class... Args>
    T* adopt(Args&&... args) {
        T* node = new T(*root_, this, std::forward<Args>(args)...);
        own(*root_, node);
        children_.push_back(node);
        return node;
    }

    WindowAccessible* root_;
    QAccessibleInterface* parent_;
    std::vector<Node*> children_;
    bool showed_ = false;

private:
    static void own(WindowAccessible& root, Node* node);
};

}  // namespace ui::qt
