#pragma once
// The painted labels reach assistive technology through Qt's accessibility layer: the
// window's interface has a static-text child for every label with a caption, besides its
// native buttons, and tells listeners when a label's name, description or state changes.

class QAccessibleEvent;

namespace ui::qt {

class BingoWindow;

void installAccessibility();  // idempotent; before the first window is shown

// After the controls changed; costs nothing until something asked for the interface.
void announceAccessibleChanges(const BingoWindow& window);

// Where the change events go: Qt's accessibility layer, which drops them while no
// assistive technology listens, or a test's listener. Returns the previous sink.
using AccessibleEventSink = void (*)(QAccessibleEvent*);
AccessibleEventSink setAccessibleEventSink(AccessibleEventSink sink);

}  // namespace ui::qt
