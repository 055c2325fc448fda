/*
 * Registers a factory with Qt that makes a new WindowAccessible for a BingoWindow and null for
 * other objects.
 */
#include "ui/qt/accessibility.h"

#include "ui/qt/accessible_window.h"
#include "ui/qt/bingo_window.h"

namespace ui::qt {
namespace {

QAccessibleInterface* windowFactory(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<BingoWindow*>(object)) return new WindowAccessible(*window);
    return nullptr;
}

}  // namespace

void installAccessibility() {
    // The initialiser runs on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace ui::qt
