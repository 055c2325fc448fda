// The painted labels as assistive technology reads them through Qt's accessibility
// interfaces: names, roles, states, a cell's state in words, and the change events.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QStringList>
#include <algorithm>
#include <set>

#include "support/table.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/label_painter.h"

namespace bingo::test {
namespace {

struct AccessibleTable : ::testing::Test {
    Table t;
    ui::qt::BingoWindow window{t.form};
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&window);

    AccessibleTable() { window.show(); }

    // What a screen reader finds under the pointer in the middle of a label.
    QAccessibleInterface* at(const ui::Label& label) const {
        const QPoint p = window.mapToGlobal(window.pixelCentre(label));
        return table->childAt(p.x(), p.y());
    }
    QString description(int card, int cell) const {
        QAccessibleInterface* c = at(t.form.cells(card)[cell]);
        return c ? c->text(QAccessible::Description) : QStringLiteral("(none)");
    }
    std::vector<QAccessibleInterface*> named(const QString& name) const {
        std::vector<QAccessibleInterface*> found;
        for (int i = 0; i < table->childCount(); ++i)
            if (table->child(i)->text(QAccessible::Name) == name) found.push_back(table->child(i));
        return found;
    }
    static QString qs(const std::string& s) { return QString::fromLatin1(s.c_str()); }
};

TEST_F(AccessibleTable, EveryLabelWithACaptionIsAStaticTextChildNamedByIt) {
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Window);
    EXPECT_EQ(table->text(QAccessible::Name), "Orvel Bingo");

    std::multiset<QString> names, captions;
    QStringList buttons;
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* c = table->child(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(table->indexOfChild(c), i);
        EXPECT_EQ(c->parent(), table);
        if (c->role() == QAccessible::StaticText) names.insert(c->text(QAccessible::Name));
        if (c->role() == QAccessible::Button) buttons << c->text(QAccessible::Name);
    }
    for (const ui::Drawable& d : t.form.paintOrder())
        if (auto* const* label = std::get_if<const ui::Label*>(&d))
            if (!(*label)->caption().empty()) captions.insert(qs((*label)->caption()));
    EXPECT_EQ(names, captions);
    EXPECT_EQ(buttons, QStringList({"Start", "New game", "Quit"}));
}

TEST_F(AccessibleTable, ReadsTitleThenCardByCardRowByRow) {
    QStringList first;
    for (int i = 0; i < 13; ++i) first << table->child(i)->text(QAccessible::Name);
    EXPECT_EQ(first, QStringList({"ORVEL BINGO", "Ver 1.01", "D I S Q U A L I F I E D", " B", " I", " N", " G", " O",
                                  " 1", " 16", " 31", " 46", " 61"}));
}

TEST_F(AccessibleTable, LabelsAreFoundWhereTheyArePaintedWithTheirStates) {
    struct Case {
        const ui::Label* label;
        bool disabled;
        bool invisible;
        const char* description;
    };
    const ui::FrmbingoControls& f = t.form;
    const Case cases[] = {
        {&f.Lblnum[0], true, false, "not marked"},     // white at load
        {&f.Lblnum1[1], true, false, "not marked"},    // "  2", read as it is shown
        {&f.Lblnum3[74], true, false, "not marked"},   // window background at load
        {&f.Lblbingo[7], false, false, ""},            // a header: no description
        {&f.Lblkehys[5], false, true, ""},             // white banner text on white
        {&f.Lblkehys[23], false, true, ""},            // white on the window background
        {&f.Lblwritten, false, false, ""},             // cut off at the right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label->caption());
        QAccessibleInterface* iface = at(*c.label);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), qs(c.label->caption()));
        EXPECT_EQ(iface->role(), QAccessible::StaticText);
        EXPECT_EQ(iface->state().disabled, c.disabled);
        EXPECT_EQ(iface->state().invisible, c.invisible);
        EXPECT_EQ(iface->text(QAccessible::Description), c.description);
        const QRect shown = ui::qt::toPixels(c.label->rect()).intersected(window.rect());
        EXPECT_EQ(iface->rect(), QRect(window.mapToGlobal(shown.topLeft()), shown.size()));
    }
    // The hidden rows are there, marked invisible, until the game shows them.
    for (QAccessibleInterface* call : named(" B-11")) EXPECT_TRUE(call->state().invisible);
    EXPECT_EQ(named(" B-11").size(), 10u);
    EXPECT_TRUE(named("Time:").at(0)->state().invisible);
    // The Start button lies in front of the ticker row.
    const QPoint onStart = window.mapToGlobal(window.pixelCentre(f.Lblarv[4]));
    EXPECT_EQ(table->childAt(onStart.x(), onStart.y())->role(), QAccessible::Button);
}

TEST_F(AccessibleTable, CellStatesInWordsThroughAWin) {
    t.press(t.form.Cmdstart);
    EXPECT_FALSE(at(t.form.Lblnum[0])->state().disabled);
    t.callAndMark(1, {0, 1, 2, 3});
    for (int cell : {0, 1, 2, 3}) EXPECT_EQ(description(1, cell), "marked");
    EXPECT_EQ(description(1, 4), "not marked");

    t.callAndMark(1, {4});  // the column of sub-card 0 is complete
    for (int cell = 0; cell < 5; ++cell) {
        EXPECT_EQ(description(1, cell), "on a completed line");
        const int missed = t.cellShowing(2, ui::numericValue(t.form.Lblnum[cell].caption()));
        EXPECT_EQ(description(2, missed), "called but missed");
    }
    EXPECT_EQ(description(1, 5), "not marked");
    EXPECT_TRUE(at(t.form.Lblnum[0])->state().disabled);
}

TEST_F(AccessibleTable, AWrongMarkReadsWrongAndShowsTheBanner) {
    t.press(t.form.Cmdstart);
    t.click(3, 10);  // nothing has been called yet
    EXPECT_EQ(description(3, 10), "wrong");
    EXPECT_FALSE(at(t.form.Lblkehys[17])->state().invisible);
    EXPECT_EQ(at(t.form.Lblkehys[17])->text(QAccessible::Name), "D I S Q U A L I F I E D");
    EXPECT_TRUE(at(t.form.Lblkehys[11])->state().invisible);
    t.press(t.form.Cmdnew);
    EXPECT_EQ(description(3, 10), "not marked");
    EXPECT_TRUE(at(t.form.Lblkehys[17])->state().invisible);
}

struct Heard {
    QAccessible::Event type;
    QString name;
    QAccessible::State changed;
};
std::vector<Heard> heard;

void listen(QAccessibleEvent* e) {
    QAccessibleInterface* iface = e->accessibleInterface();
    if (!iface || iface->role() != QAccessible::StaticText) return;
    Heard h{e->type(), iface->text(QAccessible::Name), {}};
    if (e->type() == QAccessible::StateChanged) h.changed = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
    heard.push_back(h);
}

struct Listening {
    ui::qt::AccessibleEventSink previous = ui::qt::setAccessibleEventSink(listen);
    ~Listening() { ui::qt::setAccessibleEventSink(previous); }
};

TEST_F(AccessibleTable, ChangesAreAnnouncedAfterEachEvent) {
    heard.clear();
    const Listening listening;
    auto count = [](QAccessible::Event type, auto pred) {
        return std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.type == type && pred(h); });
    };
    auto shown = [](const Heard& h) { return h.name; };

    t.press(t.form.Cmdstart);
    window.catchUp();
    EXPECT_EQ(count(QAccessible::StateChanged, [](const Heard& h) { return h.changed.disabled; }), 300);
    QStringList appeared;
    for (const Heard& h : heard)
        if (h.type == QAccessible::ObjectShow) appeared << shown(h);
    EXPECT_EQ(appeared, QStringList({"Time:", " 0", "seconds"}));

    heard.clear();
    t.callNext(7);
    window.catchUp();
    EXPECT_EQ(count(QAccessible::NameChanged, [](const Heard& h) { return h.name == "B - 7"; }), 1);
    EXPECT_EQ(count(QAccessible::ObjectShow, [](const Heard& h) { return h.name == "B - 7"; }), 1);
    EXPECT_EQ(count(QAccessible::NameChanged, [](const Heard& h) { return h.name == " 6"; }), 1);

    heard.clear();
    t.click(1, t.cellShowing(1, 7));
    window.catchUp();
    ASSERT_EQ(count(QAccessible::DescriptionChanged, [](const Heard&) { return true; }), 1);
    EXPECT_EQ(heard.front().name, " 7");
}

}  // namespace
}  // namespace bingo::test
