#include "ui/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/accessible_labels.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/label_painter.h"

namespace ui::qt {
namespace {

class TableAccessible;

AccessibleEventSink sink = &QAccessible::updateAccessibility;

// One painted label. It has no QObject of its own; the window's interface owns it.
class LabelAccessible final : public QAccessibleInterface {
public:
    LabelAccessible(TableAccessible& table, const AccessibleLabel& entry) : table_(&table), entry_(entry) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;

    const Label& label() const { return *entry_.label; }
    bool isCell() const { return entry_.cell; }

private:
    TableAccessible* table_;
    AccessibleLabel entry_;
};

// What a listener was last told about a label, in the model's own terms.
struct Told {
    std::string caption;
    Color back, fore;
    bool visible, enabled;
};

class TableAccessible final : public QAccessibleWidget {
public:
    explicit TableAccessible(BingoWindow& window);
    ~TableAccessible() override;

    const BingoWindow& bingoWindow() const { return window_; }

    int childCount() const override { return labelCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    void announceChanges();

private:
    int labelCount() const { return static_cast<int>(labels_.size()); }

    BingoWindow& window_;
    std::vector<LabelAccessible*> labels_;  // registered with Qt, which deletes them on our word
    std::unordered_map<const Label*, int> indexOf_;
    std::vector<Told> told_;
};

std::vector<TableAccessible*>& liveTables() {
    static std::vector<TableAccessible*> tables;
    return tables;
}

QColor resolved(Color c, const BingoWindow& window) { return toQColor(c, window.palette()); }

// A caption in its own background colour cannot be seen: the banners while no card is
// disqualified. A disabled caption is drawn dimmed, so it always shows.
bool shows(bool visible, bool enabled, Color fore, Color back, const BingoWindow& window) {
    return visible && (!enabled || resolved(fore, window) != resolved(back, window));
}

bool shows(const Label& l, const BingoWindow& window) {
    return shows(l.visible(), l.enabled(), l.foreColor(), l.backColor(), window);
}

QWindow* LabelAccessible::window() const { return table_->window(); }
QAccessibleInterface* LabelAccessible::parent() const { return table_; }

QString LabelAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name: return QString::fromLatin1(label().caption().c_str());
        case QAccessible::Description: {
            const std::string_view words = entry_.cell ? cellState(label().backColor()) : std::string_view();
            return QString::fromLatin1(words.data(), static_cast<qsizetype>(words.size()));
        }
        default: return {};
    }
}

QRect LabelAccessible::rect() const {
    const BingoWindow& w = table_->bingoWindow();
    const QRect local = toPixels(label().rect()).intersected(w.rect());
    return {w.mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::State LabelAccessible::state() const {
    QAccessible::State s;
    s.disabled = !label().enabled();
    s.invisible = !shows(label(), table_->bingoWindow());
    return s;
}

QColor LabelAccessible::foregroundColor() const { return resolved(label().foreColor(), table_->bingoWindow()); }
QColor LabelAccessible::backgroundColor() const { return resolved(label().backColor(), table_->bingoWindow()); }

TableAccessible::TableAccessible(BingoWindow& window) : QAccessibleWidget(&window, QAccessible::Window), window_(window) {
    for (const AccessibleLabel& entry : readingOrder(window.controls())) {
        auto* iface = new LabelAccessible(*this, entry);
        QAccessible::registerAccessibleInterface(iface);
        indexOf_.emplace(entry.label, labelCount());
        labels_.push_back(iface);
        const Label& l = *entry.label;
        told_.push_back({l.caption(), l.backColor(), l.foreColor(), l.visible(), l.enabled()});
    }
    liveTables().push_back(this);
}

TableAccessible::~TableAccessible() {
    std::erase(liveTables(), this);
    for (LabelAccessible* iface : labels_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QAccessibleInterface* TableAccessible::child(int index) const {
    if (index < 0) return nullptr;
    if (index < labelCount()) return labels_[static_cast<std::size_t>(index)];
    return QAccessibleWidget::child(index - labelCount());
}

int TableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto it = std::find(labels_.begin(), labels_.end(), child);
    if (it != labels_.end()) return static_cast<int>(it - labels_.begin());
    const int widget = QAccessibleWidget::indexOfChild(child);
    return widget < 0 ? -1 : labelCount() + widget;
}

// Buttons lie in front of every label; among labels the frontmost one in stacking order
// is hit, and nothing when that one has no caption (a frame bar).
QAccessibleInterface* TableAccessible::childAt(int x, int y) const {
    for (int k = 0; k < QAccessibleWidget::childCount(); ++k) {
        QAccessibleInterface* button = QAccessibleWidget::child(k);
        if (button && !button->state().invisible && button->rect().contains(x, y)) return button;
    }
    const QPoint p = window_.mapFromGlobal(QPoint(x, y));
    if (!window_.rect().contains(p)) return nullptr;
    const Twips tx = p.x() * twipsPerPixel + twipsPerPixel / 2, ty = p.y() * twipsPerPixel + twipsPerPixel / 2;
    const auto& order = window_.controls().paintOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* const* label = std::get_if<const Label*>(&*it);
        if (!label || !(*label)->visible() || !(*label)->rect().contains(tx, ty)) continue;
        const auto found = indexOf_.find(*label);
        return found == indexOf_.end() ? nullptr : labels_[static_cast<std::size_t>(found->second)];
    }
    return nullptr;
}

// Compares in place, so that a sync with nothing new allocates nothing.
void TableAccessible::announceChanges() {
    for (std::size_t k = 0; k < labels_.size(); ++k) {
        LabelAccessible* iface = labels_[k];
        const Label& now = iface->label();
        Told& was = told_[k];
        if (was.caption != now.caption()) {
            was.caption = now.caption();
            QAccessibleEvent e(iface, QAccessible::NameChanged);
            sink(&e);
        }
        if (iface->isCell() && cellState(was.back) != cellState(now.backColor())) {
            QAccessibleEvent e(iface, QAccessible::DescriptionChanged);
            sink(&e);
        }
        const bool showed = shows(was.visible, was.enabled, was.fore, was.back, window_);
        const bool showsNow = shows(now, window_);
        QAccessible::State changed;
        changed.disabled = was.enabled != now.enabled();
        changed.invisible = showed != showsNow;
        if (changed.disabled || changed.invisible) {
            QAccessibleStateChangeEvent e(iface, changed);
            sink(&e);
        }
        if (changed.invisible) {
            QAccessibleEvent e(iface, showsNow ? QAccessible::ObjectShow : QAccessible::ObjectHide);
            sink(&e);
        }
        was.back = now.backColor();
        was.fore = now.foreColor();
        was.visible = now.visible();
        was.enabled = now.enabled();
    }
}

QAccessibleInterface* tableFactory(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<BingoWindow*>(object)) return new TableAccessible(*window);
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(tableFactory);
        return true;
    }();
    (void)installed;
}

AccessibleEventSink setAccessibleEventSink(AccessibleEventSink next) { return std::exchange(sink, next); }

void announceAccessibleChanges(const BingoWindow& window) {
    for (TableAccessible* table : liveTables())
        if (&table->bingoWindow() == &window) table->announceChanges();
}

}  // namespace ui::qt
