#pragma once
// The window as assistive technology presents it, through Qt's accessibility layer: the
// tree of ui/accessible_tree.h as interfaces, the press action of every cell, and the
// events that tell listeners what changed and what was called. The tree's root is
// accessible_window.h; its nodes by role are accessible_texts, accessible_cards and
// accessible_calls over the base in accessible_node.h; the news is accessible_news.
// Keyboard play on the cards is accessible_play, over ui/keyboard_play.h.

class QAccessibleEvent;

namespace ui::qt {

class BingoWindow;

void installAccessibility();  // idempotent; before the first window is shown

// The news of what changed, before the window's focus moves with the buttons.
void announceNews(const BingoWindow& window);

// After the controls changed. Qt makes the interface even while no assistive technology
// listens, so this compares the tree's few hundred objects after every visible change.
void announceAccessibleChanges(const BingoWindow& window);

// Where the change events go: Qt's accessibility layer, which drops them while no
// assistive technology listens, or a test's listener, which counts as one: keyboard play
// on the cards works while either listens. Returns the previous sink.
using AccessibleEventSink = void (*)(QAccessibleEvent*);
AccessibleEventSink setAccessibleEventSink(AccessibleEventSink sink);

}  // namespace ui::qt
