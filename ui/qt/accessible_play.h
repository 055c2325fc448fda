#pragma once
// Keyboard play on the cards, the Qt side: the keys the window's buttons are pressed with,
// and the current cell told as the accessibility focus, while Qt's keyboard focus stays on
// the visible button.
//
// Orca 43 reads a focused table cell with its table and, when the row changed, with the
// whole row; and with Qt 6.4 it says no change of an object's name or description, as Qt
// sends the object where Orca expects the words. It says the object the focus moves to.
// So the current cell is told through two objects in turn, the focus moving from one to
// the other with each answer, each named by the cell's words.

#include <array>
#include <string>

#include "ui/keyboard_play.h"
#include "ui/qt/accessible_node.h"

class QKeyEvent;

namespace ui::qt {

// One of the two objects that stand for the current cell. Its role is one that Orca says
// without a role word.
class CurrentCellNode final : public Node {
public:
    using Node::Node;

    QAccessible::Role role() const override { return QAccessible::Client; }
    QString name() const override { return said_; }
    // It stands for a cell already on the screen, which a review must not meet twice:
    // it lies off the screen, with the cell's size.
    QRect rect() const override;
    Rect area() const override;
    QAccessible::State state() const override;
    void tellChanges() override {}
    void remember() override {}

    void say(const QString& words);  // takes the focus with these words
    void loseFocus() { focused_ = false; }

private:
    QString said_;
    bool focused_ = false;
};

class CurrentCell {
public:
    CurrentCell(TreeRoot& root, QAccessibleInterface* parent);

    const std::array<CurrentCellNode*, 2>& nodes() const { return nodes_; }
    KeyboardPlay& play() { return play_; }

    // Plays a key of keyboard play and says what it did: whether it is one.
    bool press(const QKeyEvent& key);
    void loseFocus();

private:
    // The current cell's words, or its whole place, on the other object, which takes the
    // focus.
    void sayCurrent() { say(play_.words()); }
    void sayPlace() { say(play_.place()); }
    void say(const std::string& words);

    TreeRoot* root_;
    KeyboardPlay play_;
    std::array<CurrentCellNode*, 2> nodes_;
    std::size_t next_ = 0;
};

}  // namespace ui::qt
