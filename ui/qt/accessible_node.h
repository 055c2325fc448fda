#pragma once
// The base of every object of the window's tree for assistive technology, what the objects
// ask of the tree's root, and the events that tell listeners what changed. The nodes have
// no QObject of their own: the root makes them all, registers them with Qt and has Qt
// delete them with it.

#include <QAccessible>
#include <QColor>
#include <QRect>
#include <QString>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/accessible_tree.h"

namespace ui::qt {

class Node;

// Where the change events go: Qt's accessibility layer, which drops them while no
// assistive technology listens, or a test's listener, which counts as one: keyboard play
// on the cards works while either listens. Returns the previous sink.
using AccessibleEventSink = void (*)(QAccessibleEvent*);
AccessibleEventSink setAccessibleEventSink(AccessibleEventSink sink);

void tell(QAccessibleEvent& event);
void tell(QAccessibleInterface* iface, QAccessible::Event type);
void tellShowing(QAccessibleInterface* iface, bool showing);

QString qs(std::string_view s);

// Whether anyone hears the events: assistive technology through Qt, or a test's listener.
bool assistiveTechnologyListens();

// What the nodes ask of the root of their tree: the window's parts and its game, where and
// in what colours they are painted, and what the window does for the player.
class TreeRoot {
public:
    virtual const WindowView& view() const = 0;
    const GameView& game() const { return *view().game; }
    // On the screen, clipped to the window; empty where none of it shows.
    virtual QRect onScreen(const Rect& r) const = 0;
    // The size in pixels, as the window is scaled.
    virtual QSize pixelSize(const Rect& r) const = 0;
    virtual QColor colour(Color c) const = 0;

    // A click on a cell, card 1-4 and cell 0-74, on the mouse's path.
    virtual void clickCell(int card, int index) = 0;
    // What where am I on a button says after the button.
    virtual void describeButtons(const std::string& words) = 0;
    // The latest news once more.
    virtual void tellNewsAgain() = 0;

    // A node registered with Qt, which deletes it with the root.
    template <class T, class... Args>
    T* make(Args&&... args) {
        T* node = new T(std::forward<Args>(args)...);
        own(node);
        return node;
    }
    virtual void own(Node* node) = 0;

protected:
    ~TreeRoot() = default;
};

class Node : public QAccessibleInterface {
public:
    Node(TreeRoot& root, QAccessibleInterface* parent) : root_(&root), parent_(parent) {}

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

    // Its painted size, just off the top left of the screen, where a review of the screen
    // does not go.
    QRect offScreen() const;

    // Tells listeners what changed since the last time, then has the children tell theirs.
    virtual void tellChanges();
    // What is so now is no news.
    virtual void remember();

protected:
    // A child made and registered, which Qt deletes with the window's interface.
    template <class T, class... Args>
    T* adopt(Args&&... args) {
        T* node = root_->make<T>(*root_, this, std::forward<Args>(args)...);
        children_.push_back(node);
        return node;
    }

    TreeRoot* root_;
    QAccessibleInterface* parent_;
    std::vector<Node*> children_;
    bool showed_ = false;
};

}  // namespace ui::qt
