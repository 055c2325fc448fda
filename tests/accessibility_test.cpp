// The window as assistive technology reads and works it through Qt's accessibility
// interfaces: the tree, names as heard, tables, states, the cells' press action on the
// mouse's path, and the change events, each call's announcement among them.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <thread>

#include "support/table.h"
#include "ui/accessible_labels.h"
#include "ui/qt/accessible_node.h"
#include "ui/qt/accessible_window.h"
#include "ui/qt/bingo_window.h"
#include "ui/qt/label_painter.h"
#include "ui/version.h"

// Readable failures: names as text, not as bytes.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace bingo::test {
namespace {

QString qs(const std::string& s) { return QString::fromLatin1(s.c_str()); }

// Looks at direct children and returns the first match, or null when there is none, which callers
// that go on to use the result must rule out.
QAccessibleInterface* childNamed(QAccessibleInterface* parent, const QString& name) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(QAccessible::Name) == name) return parent->child(i);
    return nullptr;
}

QStringList names(QAccessibleInterface* parent) {
    QStringList n;
    for (int i = 0; i < parent->childCount(); ++i) n << parent->child(i)->text(QAccessible::Name);
    return n;
}

struct AccessibleWindow : ::testing::Test {
    Table t;
    ui::qt::BingoWindow window{t.form};
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);

    AccessibleWindow() { window.show(); }

    QAccessibleInterface* card(int k) const { return childNamed(root, "Card " + QString::number(k)); }
    QAccessibleInterface* table(int k, int s) const { return card(k)->child(1 + s); }
    QAccessibleInterface* cell(int k, int i) const {
        return table(k, (i % 15) / 5)->tableInterface()->cellAt(i % 5, i / 15);
    }
    QAccessibleInterface* calls() const { return childNamed(root, "Calls"); }
    QAccessibleInterface* statusBar() const { return root->child(root->childCount() - 1); }
    QAccessibleInterface* announcer() const { return statusBar()->child(0); }  // the latest news
    QAccessibleInterface* textStarting(const QString& start) const {
        for (int i = 0; i < root->childCount(); ++i)
            if ((root->child(i)->role() == QAccessible::StaticText || root->child(i)->role() == QAccessible::StatusBar) &&
                root->child(i)->text(QAccessible::Name).startsWith(start))
                return root->child(i);
        return nullptr;
    }
    QString name(QAccessibleInterface* iface) const { return iface ? iface->text(QAccessible::Name) : "(none)"; }
    QString description(int k, int i) const { return cell(k, i)->text(QAccessible::Description); }

    // What a screen reader finds under the pointer, descending to the innermost object.
    QAccessibleInterface* at(const ui::Label& label) const {
        // childAt() takes screen coordinates, hence the mapping from the window's own pixels.
        const QPoint p = window.mapToGlobal(window.pixelCentre(label));
        QAccessibleInterface* found = nullptr;
        // Each step asks the object just found for a child at the same point. When there is none,
        // found still holds the last hit; it stays null if the window itself has nothing there.
        for (QAccessibleInterface* in = root->childAt(p.x(), p.y()); in; in = in->childAt(p.x(), p.y())) found = in;
        return found;
    }
};

// Every object knows its parent and its place, all the way down.
void expectConsistent(QAccessibleInterface* parent, int& objects) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* c = parent->child(i);
        // ASSERT leaves just this call of the recursion, which is enough to keep the lines below
        // from using a null child.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(parent->indexOfChild(c), i) << c->text(QAccessible::Name).toStdString();
        EXPECT_EQ(c->parent(), parent);
        ++objects;
        expectConsistent(c, objects);
    }
}

TEST_F(AccessibleWindow, AGroupPerCardHoldsThreeSubCardTables) {
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::Window);
    EXPECT_EQ(root->text(QAccessible::Name), "Orvel Bingo");
    // The calls, the best time and the status bar are hidden as the window opens: no
    // words. The current cell of keyboard play has none until a key moves it. The status
    // bar, last, holds the latest news.
    EXPECT_EQ(names(root), QStringList({"ORVEL BINGO", QStringLiteral("Ver ") + ui::version, "Card 1", "Card 2", "Card 3",
                                        "Card 4", "", "", "Freeware", "Written by Orvel", "", "", "Start", "New game",
                                        "Quit", ""}));
    const QAccessible::Role roles[] = {QAccessible::StaticText, QAccessible::StaticText, QAccessible::Grouping,
                                       QAccessible::Grouping,   QAccessible::Grouping,   QAccessible::Grouping,
                                       QAccessible::List,       QAccessible::StaticText, QAccessible::StaticText,
                                       QAccessible::StaticText, QAccessible::Client,     QAccessible::Client,
                                       QAccessible::Button,     QAccessible::Button,     QAccessible::Button,
                                       QAccessible::StatusBar};
    for (int i = 0; i < root->childCount(); ++i) EXPECT_EQ(root->child(i)->role(), roles[i]) << i;

    for (int k = 1; k <= 4; ++k) {
        const QString c = "Card " + QString::number(k);
        EXPECT_EQ(names(card(k)), QStringList({"", c + " top", c + " middle", c + " bottom"})) << "the banner unseen";
        // The letters are painted once, above the top sub-card, and are its children alone.
        for (int s = 0; s < 3; ++s) {
            QAccessibleInterface* sub = table(k, s);
            EXPECT_EQ(sub->role(), QAccessible::Table);
            const int headers = s == 0 ? 5 : 0;
            ASSERT_EQ(sub->childCount(), headers + 25);
            for (int col = 0; col < headers; ++col) {
                EXPECT_EQ(sub->child(col)->role(), QAccessible::ColumnHeader);
                EXPECT_EQ(name(sub->child(col)), QString("BINGO"[col]));
            }
            for (int i = headers; i < headers + 25; ++i) EXPECT_EQ(sub->child(i)->role(), QAccessible::Cell);
        }
    }
    int objects = 0;
    expectConsistent(root, objects);
    EXPECT_GT(objects, 4 * (5 + 3 * 25));
}

TEST_F(AccessibleWindow, SubCardsAreFiveByFiveTablesUnderBINGO) {
    const auto* tree = dynamic_cast<const ui::qt::WindowAccessible*>(root);
    ASSERT_NE(tree, nullptr);
    for (int k = 1; k <= 4; ++k)
        for (int s = 0; s < 3; ++s) {
            QAccessibleTableInterface* sub = table(k, s)->tableInterface();
            ASSERT_NE(sub, nullptr);
            EXPECT_EQ(sub->rowCount(), 5);
            EXPECT_EQ(sub->columnCount(), 5);
            EXPECT_EQ(sub->cellAt(5, 0), nullptr);
            for (int col = 0; col < 5; ++col) {
                EXPECT_EQ(sub->columnDescription(col), QString("BINGO"[col]));
                for (int row = 0; row < 5; ++row) {
                    const ui::Label& label = t.form.cells(k)[15 * col + 5 * s + row];
                    QAccessibleInterface* c = sub->cellAt(row, col);
                    EXPECT_EQ(tree->cell(k, 15 * col + 5 * s + row), c) << "found by its card and index";
                    EXPECT_EQ(name(c), qs(std::string(ui::heard(label.caption()))));
                    QAccessibleTableCellInterface* place = c->tableCellInterface();
                    ASSERT_NE(place, nullptr);
                    EXPECT_EQ(place->rowIndex(), row);
                    EXPECT_EQ(place->columnIndex(), col);
                    EXPECT_EQ(place->table(), table(k, s));
                    ASSERT_EQ(place->columnHeaderCells().size(), 1);
                    EXPECT_EQ(place->columnHeaderCells().front(), table(k, 0)->child(col)) << "the painted letter";
                    EXPECT_EQ(name(place->columnHeaderCells().front()), QString("BINGO"[col]));
                }
            }
        }
}

// The painted captions keep their blanks and spaced letters; the names drop them.
TEST_F(AccessibleWindow, NamesAreSaidAsHeardWhileCaptionsStayAsPainted) {
    struct Case {
        QAccessibleInterface* iface;
        QString name;
        const ui::Label* painted;
        std::string caption;
    };
    auto check = [this](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(name(c.iface), c.name);
            EXPECT_EQ(c.painted->caption(), c.caption) << c.name.toStdString();
        }
    };
    const ui::FrmbingoControls& f = t.form;
    check({
        {cell(2, 1), "2", &f.Lblnum1[1], "  2"},
        {cell(1, 74), "75", &f.Lblnum[74], " 75"},
        {table(2, 0)->child(1), "I", &f.Lblbingo[6], "  I"},
        {table(2, 0)->child(3), "G", &f.Lblbingo[8], "G"},
        {card(1)->child(0), "", &f.Lblkehys[5], "D I S Q U A L I F I E D"},  // white on white
    });

    t.press(t.form.Cmdstart);
    t.callAndMark(1, {0, 1, 2, 3, 4});  // a win on the fifth call
    window.catchUp();
    const int won = 5 * secondsPerCall;
    ASSERT_EQ(t.form.besttime, won);
    check({
        {textStarting("Time:"), QString("Time: %1 seconds, 5 numbers gone").arg(won), &f.Lbltime2, ui::numberText(won)},
        {textStarting("Time:"), QString("Time: %1 seconds, 5 numbers gone").arg(won), &f.Lblnumbers2, " 5"},
        {textStarting("Best:"), QString("Best: %1 seconds").arg(won), &f.Lblbest2, ui::numberText(won)},
    });
    ASSERT_EQ(calls()->childCount(), 5);
    for (int j = 0; j < 5; ++j) {
        const std::string& painted = f.Lblarv[j].caption();
        ASSERT_EQ(painted.substr(0, 4), "B - ");
        EXPECT_EQ(name(calls()->child(j)), "B " + qs(painted.substr(4)));
        EXPECT_EQ(calls()->child(j)->role(), QAccessible::ListItem);
    }
}

TEST_F(AccessibleWindow, ObjectsAreFoundWhereTheyArePaintedWithTheirStates) {
    struct Case {
        const ui::Label* label;
        QAccessible::Role role;
        QString name;
        bool disabled;
        const char* description;
    };
    const ui::FrmbingoControls& f = t.form;
    const Case cases[] = {
        {&f.Lblnum[0], QAccessible::Cell, "1", true, "not marked"},     // white at load
        {&f.Lblnum1[1], QAccessible::Cell, "2", true, "not marked"},    // "  2"
        {&f.Lblnum3[74], QAccessible::Cell, "75", true, "not marked"},  // window background at load
        {&f.Lblbingo[7], QAccessible::ColumnHeader, "N", false, ""},
        {&f.Lblwritten, QAccessible::StaticText, "Written by Orvel", false, ""},  // cut off at the right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label->caption());
        QAccessibleInterface* iface = at(*c.label);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(name(iface), c.name);
        EXPECT_EQ(iface->state().disabled, c.disabled);
        EXPECT_FALSE(iface->state().invisible);
        EXPECT_EQ(iface->text(QAccessible::Description), c.description);
        const QRect shown = ui::qt::toPixels(c.label->rect()).intersected(window.rect());
        EXPECT_EQ(iface->rect(), QRect(window.mapToGlobal(shown.topLeft()), shown.size()));
    }
    // What is hidden has no words, or is not there at all. Only the news and the buttons are
    // told hidden: a reader keeps the visibility it first reads, and Qt tells it again only
    // of their showing, which a reader presents for news.
    for (QAccessibleInterface* hidden : {card(1)->child(0), root->child(6), root->child(7), statusBar()}) {
        EXPECT_EQ(name(hidden), "") << root->indexOfChild(hidden);
        EXPECT_FALSE(hidden->state().invisible) << root->indexOfChild(hidden);
        EXPECT_FALSE(hidden->rect().isEmpty()) << "a place on the screen, as a reader first reads it";
    }
    EXPECT_EQ(at(f.Lblkehys[23]), card(4)) << "a blank banner is nothing under the pointer";
    EXPECT_EQ(root->child(6)->childCount(), 0) << "no calls";
    EXPECT_TRUE(childNamed(root, "Quit")->state().invisible);
    EXPECT_TRUE(announcer()->state().invisible);
    // The Start button lies in front of the row of calls.
    EXPECT_EQ(at(f.Lblarv[4])->role(), QAccessible::Button);
}

TEST_F(AccessibleWindow, CellStatesInWordsThroughAWin) {
    t.press(t.form.Cmdstart);
    EXPECT_FALSE(cell(1, 0)->state().disabled);
    t.callAndMark(1, {0, 1, 2, 3});
    for (int i : {0, 1, 2, 3}) EXPECT_EQ(description(1, i), "marked");
    EXPECT_EQ(description(1, 4), "not marked");
    EXPECT_EQ(card(1)->text(QAccessible::Description), "");

    t.callAndMark(1, {4});  // the column of sub-card 0 is complete
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(description(1, i), "on a completed line");
        EXPECT_EQ(description(2, t.cellShowing(2, t.numberAt(1, i))), "called but missed");
    }
    EXPECT_EQ(description(1, 5), "not marked");
    EXPECT_TRUE(cell(1, 0)->state().disabled);
    EXPECT_EQ(card(1)->text(QAccessible::Description), "bingo");
    EXPECT_EQ(card(2)->text(QAccessible::Description), "");
    EXPECT_NE(textStarting("Best:"), nullptr) << "the best time shows";
}

// What a cell and a card say comes from what the game holds, never from the paint.
TEST_F(AccessibleWindow, StatesAreTheGamesNotThePaints) {
    t.press(t.form.Cmdstart);
    t.form.Lblnum[3].setBackColor(ui::palette::markedCell);  // painted, not marked
    EXPECT_EQ(description(1, 3), "not marked");
    t.form.cellStates[0][4] = ui::CellState::Wrong;  // held, not painted
    EXPECT_EQ(description(1, 4), "wrong");
    t.form.banner(1).setForeColor(ui::palette::disqualifiedBanner);  // painted, the card open
    EXPECT_EQ(name(card(1)->child(0)), "") << "the banner unseen";
    EXPECT_EQ(card(1)->text(QAccessible::Description), "");
    t.form.outcomes[1] = ui::CardOutcome::Disqualified;  // held, not painted
    EXPECT_EQ(name(card(2)->child(0)), "Disqualified");
    EXPECT_EQ(card(2)->text(QAccessible::Description), "disqualified");
}

TEST_F(AccessibleWindow, AWrongMarkReadsWrongAndShowsTheBanner) {
    t.press(t.form.Cmdstart);
    t.click(3, 10);  // nothing has been called yet
    EXPECT_EQ(description(3, 10), "wrong");
    EXPECT_EQ(card(3)->text(QAccessible::Description), "disqualified");
    EXPECT_EQ(name(card(3)->child(0)), "Disqualified");
    EXPECT_EQ(at(t.form.Lblkehys[17]), card(3)->child(0));
    EXPECT_EQ(name(card(2)->child(0)), "");
    t.press(t.form.Cmdnew);
    EXPECT_EQ(description(3, 10), "not marked");
    EXPECT_EQ(card(3)->text(QAccessible::Description), "");
    EXPECT_EQ(name(card(3)->child(0)), "");
}

// Holds copies taken while the event is delivered, because the object behind it may be gone by the
// time a test looks. The field changed has a flag set for each state that flipped; it does not
// hold the new values.
struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
    QString text;  // what a text update inserted
    QAccessible::State changed;
};
std::vector<Heard> heard;

void listen(QAccessibleEvent* e) {
    QAccessibleInterface* iface = e->accessibleInterface();
    // Events from the window and its buttons are dropped, so the counts below are not disturbed by
    // Start, Quit and New game coming and going.
    if (!iface || iface->role() == QAccessible::Window || iface->role() == QAccessible::Button) return;
    Heard h{e->type(), iface->role(), iface->text(QAccessible::Name), {}, {}};
    // The casts are valid because the event type is tested first; the other events leave these two
    // fields empty.
    if (e->type() == QAccessible::StateChanged) h.changed = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
    if (e->type() == QAccessible::TextUpdated) h.text = static_cast<QAccessibleTextUpdateEvent*>(e)->textInserted();
    heard.push_back(h);
}

// Routes events to listen() for the length of a scope and puts the previous sink back at its end,
// so no later test inherits it. The list of events is shared by the whole file, so it is emptied
// on entry.
struct Listening {
    ui::qt::AccessibleEventSink previous = ui::qt::setAccessibleEventSink(listen);
    Listening() { heard.clear(); }
    ~Listening() { ui::qt::setAccessibleEventSink(previous); }

    template <class Pred>
    long count(Pred pred) const {
        return std::count_if(heard.begin(), heard.end(), pred);
    }
    long count(QAccessible::Event type, const QString& name) const {
        return count([&](const Heard& h) { return h.type == type && h.name == name; });
    }
    // What the notification said, in order.
    QStringList said() const {
        QStringList s;
        for (const Heard& h : heard)
            if (h.role == QAccessible::Notification && h.type == QAccessible::TextUpdated) s << h.text;
        return s;
    }
};

// A press on a cell delivers its Click as a mouse click does: the ticks that fell due come
// first, then the handler, then the window is brought in line and listeners are told.
TEST_F(AccessibleWindow, PressingACellClicksItOnTheMousePath) {
    QAccessibleActionInterface* press = cell(1, 0)->actionInterface();
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->actionNames(), QStringList({QAccessibleActionInterface::pressAction()}));

    const Listening listening;
    // A disabled cell must ignore the action entirely: no mark, nothing left to repaint and no
    // event from a cell.
    press->doAction(QAccessibleActionInterface::pressAction());  // disabled before Start
    window.catchUp();
    EXPECT_EQ(t.form.marks1[0], 0);
    EXPECT_TRUE(t.form.surface.clean());
    EXPECT_EQ(listening.count([](const Heard& h) { return h.role == QAccessible::Cell; }), 0);

    t.press(t.form.Cmdstart);
    window.catchUp();
    // The window's clock to just before the first call, which will call 9; the margin is
    // wide so that a busy machine does not deliver the call before the press.
    window.skipAhead(t.nextCallAt() - 300ms - t.form.scheduler.now());
    ASSERT_EQ(t.form.numbersgone, 0);
    // forIndex(8, 75) is 8.5 / 75, so floor(u * 75) + 1 gives 9. So many copies are needed because
    // Tmr3 takes two values per tick from the same source, and the call must find a 9 wherever in
    // the queue it lands.
    for (int k = 0; k < 3000; ++k) t.random.pushIndex(8, 75);  // more than 2 s of ticks take
    std::this_thread::sleep_for(400ms);  // now the call is due, but not delivered

    // Drops what Start caused, so the counts below belong to this one press.
    heard.clear();
    const int nine = t.cellShowing(1, 9);
    // This one action has to deliver the overdue call and then the click. The other way round, 9
    // would not yet be called, and the mark would be judged wrong and end the game.
    cell(1, nine)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(t.form.callnumber, 9);
    EXPECT_EQ(t.form.marks1[static_cast<std::size_t>(nine)], 1);
    EXPECT_EQ(description(1, nine), "marked") << "the click came before the call";
    EXPECT_TRUE(t.form.surface.clean()) << "the window did not sync";
    EXPECT_EQ(listening.count(QAccessible::DescriptionChanged, "9"), 1);
    EXPECT_EQ(listening.said(), QStringList({"B 9"}));

    t.press(t.form.Cmdquit);
    // Quit has locked the cells, so the action must leave marks2 untouched.
    cell(2, 0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());  // locked after the end
    EXPECT_EQ(t.form.marks2[0], 0);
    EXPECT_TRUE(cell(2, 0)->state().disabled);
}

TEST_F(AccessibleWindow, ChangesAreToldAfterEachEvent) {
    const Listening listening;
    t.press(t.form.Cmdstart);
    window.catchUp();
    // The cells unlock all at once: each answers when asked, none is told of.
    EXPECT_FALSE(cell(3, 40)->state().disabled);
    EXPECT_EQ(listening.count([](const Heard& h) { return h.role == QAccessible::Cell && h.type != QAccessible::NameChanged; }),
              0);
    // What shows is told by its words appearing, not by its showing: a reader keeps what it
    // first read of that.
    QStringList appeared;
    for (const Heard& h : heard)
        if (h.type == QAccessible::NameChanged && h.role == QAccessible::StatusBar) appeared << h.name;
    EXPECT_EQ(appeared, QStringList({"Time: 0 seconds"}));
    EXPECT_EQ(listening.count([](const Heard& h) { return h.type == QAccessible::ObjectShow; }), 0);

    heard.clear();
    t.callNext(7);
    window.catchUp();
    EXPECT_EQ(listening.said(), QStringList({"B 7"}));
    EXPECT_EQ(listening.count(QAccessible::NameChanged, "B 7"), 1) << "the notification's name";
    EXPECT_EQ(listening.count(QAccessible::ObjectShow, "B 7"), 1) << "the notification shown anew";
    EXPECT_EQ(listening.count(QAccessible::ObjectCreated, "B 7"), 1) << "the call joins the list";
    EXPECT_EQ(listening.count(QAccessible::NameChanged, QString("Time: %1 seconds, 1 numbers gone").arg(secondsPerCall)), 1);
    EXPECT_EQ(listening.count(QAccessible::ObjectShow, QString("Time: %1 seconds, 1 numbers gone").arg(secondsPerCall)), 0);

    heard.clear();
    t.callNext(8);
    window.catchUp();
    // The notification of B 7 gives way to the next, told hidden, so that a reader that
    // keeps notifications knows it is gone.
    EXPECT_EQ(listening.count(QAccessible::ObjectHide, "B 7"), 1);
    EXPECT_EQ(listening.count(QAccessible::ObjectShow, "B 8"), 1);

    heard.clear();
    t.click(1, t.cellShowing(1, 7));
    window.catchUp();
    ASSERT_EQ(listening.count([](const Heard& h) { return h.type == QAccessible::DescriptionChanged; }), 1);
    EXPECT_EQ(heard.front().name, "7");
    EXPECT_TRUE(listening.said().isEmpty());

    for (int n = 20; n < 20 + ui::FrmbingoControls::callsShown - 2; ++n) {  // the row full after 7 and 8
        t.callNext(n);
        window.catchUp();
    }
    heard.clear();
    t.callNext(70);  // the first leaves the list
    window.catchUp();
    EXPECT_EQ(listening.count(QAccessible::ObjectDestroyed, "B 7"), 1);
    EXPECT_EQ(listening.count(QAccessible::ObjectCreated, "O 70"), 1);
    EXPECT_EQ(listening.said(), QStringList({"O 70"}));
    heard.clear();
    t.advance(600ms);  // the glide ends
    window.catchUp();
    EXPECT_EQ(listening.count([](const Heard& h) { return h.role == QAccessible::ListItem; }), 0);

    const int wrong = t.uncalledCell(4);
    heard.clear();
    t.click(4, wrong);
    window.catchUp();
    EXPECT_EQ(listening.said(), QStringList({QString("Card 4 disqualified: %1 was not called").arg(t.numberAt(4, wrong))}));
    EXPECT_EQ(listening.count(QAccessible::DescriptionChanged, QString::number(t.numberAt(4, wrong))), 1)
        << "the wrong mark's cell is told";
    EXPECT_EQ(cell(4, wrong)->text(QAccessible::Description), "wrong");
    EXPECT_EQ(listening.count(QAccessible::DescriptionChanged, "Card 4"), 1);
}

// The end of a game and New game change every card at once; a listener hears the news
// first, then the player's line and the card, not three hundred cells.
TEST_F(AccessibleWindow, TheEndIsToldFirstAndInFewEvents) {
    t.press(t.form.Cmdstart);
    t.callAndMark(1, {0, 1, 2, 3});
    window.catchUp();
    const Listening listening;
    t.callAndMark(1, {4});
    window.catchUp();
    ASSERT_EQ(description(2, t.cellShowing(2, t.numberAt(1, 0))), "called but missed");
    ASSERT_TRUE(cell(4, 70)->state().disabled);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().role, QAccessible::Notification) << "the news comes first";
    EXPECT_EQ(listening.said(), QStringList({QString("B %1. Bingo on card 1, top, column B. Time: %2 seconds. Best: %2 seconds")
                                                 .arg(t.numberAt(1, 4))
                                                 .arg(5 * secondsPerCall)}))
        << "what happened at once, told at once";
    QStringList cells;
    for (const Heard& h : heard)
        if (h.role == QAccessible::Cell) cells << h.name + " " + QString::number(h.type);
    QStringList line;
    for (int i = 0; i < 5; ++i)
        line << QString::number(t.numberAt(1, i)) + " " + QString::number(QAccessible::DescriptionChanged);
    EXPECT_EQ(cells, line) << "the completed line alone";
    EXPECT_EQ(listening.count(QAccessible::DescriptionChanged, "Card 1"), 1);

    heard.clear();
    t.press(t.form.Cmdnew);
    window.catchUp();
    EXPECT_EQ(description(1, 0), "not marked");
    EXPECT_EQ(listening.count([](const Heard& h) { return h.role == QAccessible::Cell && h.type != QAccessible::NameChanged; }),
              0);
    EXPECT_EQ(listening.count(QAccessible::DescriptionChanged, "Card 1"), 1);
}

std::vector<QAccessibleInterface*> shownNews;
void keepShownNews(QAccessibleEvent* e) {
    if (e->type() == QAccessible::ObjectShow && e->accessibleInterface()->role() == QAccessible::Notification)
        shownNews.push_back(e->accessibleInterface());
}

// A reader that gets to a notification's event late still reads the news it was for.
TEST_F(AccessibleWindow, EachPieceOfNewsKeepsItsWordsForALateReader) {
    t.press(t.form.Cmdstart);
    shownNews.clear();
    const ui::qt::AccessibleEventSink previous = ui::qt::setAccessibleEventSink(keepShownNews);
    for (int n : {7, 8, 9}) {
        t.callNext(n);
        window.catchUp();
    }
    ui::qt::setAccessibleEventSink(previous);
    ASSERT_EQ(shownNews.size(), 3u);
    EXPECT_EQ(name(shownNews[0]), "B 7");
    EXPECT_EQ(name(shownNews[1]), "B 8");
    EXPECT_TRUE(shownNews[0]->state().invisible) << "only the latest shows";
    EXPECT_EQ(shownNews[2], announcer());
    EXPECT_EQ(name(announcer()), "B 9");
    EXPECT_FALSE(announcer()->state().invisible);
    EXPECT_EQ(announcer()->parent(), statusBar());
    EXPECT_EQ(statusBar()->indexOfChild(announcer()), 0);
    EXPECT_EQ(statusBar()->childCount(), 1) << "the latest news alone";
}

// However far behind a reader falls within a game, each message keeps its words: a game
// of the most messages shows each on a notification of its own.
TEST_F(AccessibleWindow, EveryMessageOfAGameKeepsItsWords) {
    t.press(t.form.Cmdstart);
    window.catchUp();
    shownNews.clear();
    const ui::qt::AccessibleEventSink previous = ui::qt::setAccessibleEventSink(keepShownNews);
    QStringList said;
    while (t.form.numbersgone < ui::card::numbers) {
        t.callNext();
        window.catchUp();
        said << qs(ui::callWords(t.form.callnumber));
    }
    t.callAndMark(1, {0, 1, 2, 3, 4});
    window.catchUp();
    ui::qt::setAccessibleEventSink(previous);
    said << QString("Bingo on card 1, top, column B. Time: %1 seconds. Best: %1 seconds").arg(t.form.besttime);
    ASSERT_EQ(shownNews.size(), static_cast<std::size_t>(said.size()));
    for (std::size_t k = 0; k < shownNews.size(); ++k)
        EXPECT_EQ(name(shownNews[k]), said[static_cast<qsizetype>(k)]) << "message " << k + 1 << " of " << said.size();
}

// The notification lies off the screen, the size of the row of calls: a screen reader can
// place it, and its review, which leaves out what lies off the screen, says each call once.
TEST_F(AccessibleWindow, TheNewsLiesOffTheScreen) {
    t.press(t.form.Cmdstart);
    t.callNext(7);
    window.catchUp();
    EXPECT_EQ(name(announcer()), "B 7");
    EXPECT_EQ(announcer()->rect().size(), calls()->rect().size());
    EXPECT_LT(announcer()->rect().right(), 0);
    EXPECT_LT(announcer()->rect().bottom(), 0);
}

// Qt may delete the window's interface while the window stays: the window goes on without
// it, and the interface Qt makes next follows the window in its place, its news and its keys.
TEST_F(AccessibleWindow, AnInterfaceMadeAgainFollowsTheWindow) {
    t.press(t.form.Cmdstart);
    window.catchUp();
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(root));
    Listening listening;
    t.callNext(7);
    window.catchUp();
    EXPECT_TRUE(heard.empty()) << "told by an interface that is gone";

    root = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(dynamic_cast<ui::qt::WindowAccessible*>(root), nullptr);
    t.callNext(8);
    window.catchUp();
    EXPECT_EQ(listening.said(), QStringList{"B 8"});
    QTest::keyClick(window.qtButton(t.form.Cmdquit), Qt::Key_8);
    EXPECT_EQ(listening.count([](const Heard& h) { return h.type == QAccessible::Focus && h.role == QAccessible::Client; }),
              1)
        << "the current cell moved to 8";
}

}  // namespace
}  // namespace bingo::test
