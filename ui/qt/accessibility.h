#pragma once
// The window as assistive technology presents it, through Qt's accessibility layer: the
// tree of ui/accessible_tree.h as interfaces, the press action of every cell, and the
// events that tell listeners what changed and what was called. The tree's root is
// accessible_window.h; its nodes by role are accessible_texts, accessible_cards and
// accessible_calls over the base in accessible_node.h; the news is accessible_news.
// Keyboard play on the cards is accessible_play, over ui/keyboard_play.h. The window
// itself knows none of it: the root follows it through ui/qt/window_follower.h.

namespace ui::qt {

// Assistive technology finds every bingo window through its interface from now on: before
// the first window is shown. Idempotent.
void installAccessibility();

}  // namespace ui::qt
