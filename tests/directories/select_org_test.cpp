// The organization selector "SELECT:ORG" and the own-organization selector
// "SELECT:SELF", driven as the user drives them.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTableView>

#include "data/globals.h"
#include "directories/directories.h"
#include "directories_support.h"
#include "platform/fiber/scheduler.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

// What a selector handed back to the thread that called it.
struct Returned {
    // Stays false as long as the selector's window is open, which is how the tests see that a
    // press did not choose anything.
    bool done = false;
    Outcome outcome = Outcome::None;
    quint32 id = 0;
    QString name;
};

// The request is set on the new thread, before the selector starts there. The choice comes back
// through ActionOutcome and the current ORGANIZ record; id and name are copied whatever the
// outcome, so they tell of a choice only after Completed. The thread keeps a reference to r, so r
// must live until the selector has returned.
int runSelector(void (*selector)(), Request request, Returned& r) {
    return runOnNewThread([selector, request, &r] {
        RequestedAction.get() = request;
        selector();
        r.done = true;
        r.outcome = ActionOutcome.get();
        r.id = ORGANIZ->ID_ORG;
        r.name = ORGANIZ->NAME.trimmed();
    });
}

// The names are out of step with the identifiers: by name the order is Альфа (2), Бета (3), Гамма
// (1). The last digits of the accounts follow the name order, so an account shows which row is
// current.
void addThree() {
    addOrganization(1, QStringLiteral("Гамма"), 0, QStringLiteral("7701"),
                    QStringLiteral("40702810300000000003"));
    addOrganization(2, QStringLiteral("Альфа"), 1, QStringLiteral("7703"),
                    QStringLiteral("40702810300000000001"));
    addOrganization(3, QStringLiteral("Бета"), 0, QStringLiteral("7702"),
                    QStringLiteral("40702810300000000002"));
}

// Walks one open window through adding, changing and deleting, so each step relies on the list the
// step before has left. With Request::None the selector acts as a plain directory and hides its
// choosing button.
TEST(SelectOrg, TheDirectoryListsAddsChangesAndDeletes) {
    DirectoryData data;
    addThree();
    Returned r;
    runSelector(SelectOrg, Request::None, r);
    Window* w = findWindow(QStringLiteral("SELECT:ORG"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Выбор организации"));
    EXPECT_TRUE(w->hidden(QStringLiteral("select")));
    EXPECT_EQ(
        listColumn(QStringLiteral("list")),
        (QStringList{QStringLiteral("Альфа"), QStringLiteral("Бета"), QStringLiteral("Гамма")}));
    // The bank data beside the list follow the current organization.
    EXPECT_EQ(w->text(QStringLiteral("rc")), QStringLiteral("40702810300000000001"));
    // Rows are counted from 1, so this is Гамма, whose account ends in 3.
    selectRow(QStringLiteral("list"), 3);
    EXPECT_EQ(w->text(QStringLiteral("rc")), QStringLiteral("40702810300000000003"));

    // Add: the form numbers the new organization after the highest.
    press(QStringLiteral("insert"));
    Window* form = findWindow(QStringLiteral("UPDATE:ORG"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->caption(), QStringLiteral("Добавление записи"));
    // The highest stored identifier is 3, so the form proposes 4.
    EXPECT_EQ(form->text(QStringLiteral("id")).trimmed(), QStringLiteral("4"));
    type(QStringLiteral("name"), QStringLiteral("Аврора"));
    type(QStringLiteral("inn"), QStringLiteral("7704"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(findWindow(QStringLiteral("UPDATE:ORG")), nullptr);
    OrganizRecord stored;
    ASSERT_TRUE(storedOrganization(4, &stored));
    EXPECT_EQ(stored.NAME.trimmed(), QStringLiteral("Аврора"));
    EXPECT_EQ(stored.INN.trimmed(), QStringLiteral("7704"));
    EXPECT_EQ(listColumn(QStringLiteral("list")).first(), QStringLiteral("Аврора"));
    // Аврора sorts before Альфа, and the selection moves to the new record in its sorted place.
    EXPECT_EQ(w->selectedRow(QStringLiteral("list")), 1);

    // Change the third row (Бета).
    selectRow(QStringLiteral("list"), 3);
    press(QStringLiteral("change"));
    form = findWindow(QStringLiteral("UPDATE:ORG"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->caption(), QStringLiteral("Изменение записи"));
    EXPECT_EQ(form->text(QStringLiteral("name")).trimmed(), QStringLiteral("Бета"));
    type(QStringLiteral("name"), QStringLiteral("Бета-Плюс"));
    // Бета was stored with SELF 0; the press on the check turns it to 1, as the stored record
    // shows below.
    press(QStringLiteral("self"));
    press(QStringLiteral("ok"));
    ASSERT_TRUE(storedOrganization(3, &stored));
    EXPECT_EQ(stored.NAME.trimmed(), QStringLiteral("Бета-Плюс"));
    EXPECT_EQ(stored.SELF, 1);
    // The list returned is indexed from 0, so index 2 is the third row; the longer name keeps its
    // place before Гамма.
    EXPECT_EQ(listColumn(QStringLiteral("list"))[2], QStringLiteral("Бета-Плюс"));

    // Delete the first row (Аврора), confirmed.
    {
        Answers answers;
        // Queued before the deletion is started, since the question is answered during the press.
        answers.push(Button::Yes);
        selectRow(QStringLiteral("list"), 1);
        press(QStringLiteral("remove"));
        EXPECT_EQ(answers.lastShown().number, 32);
    }
    EXPECT_FALSE(storedOrganization(4));
    EXPECT_EQ(listColumn(QStringLiteral("list")),
              (QStringList{QStringLiteral("Альфа"), QStringLiteral("Бета-Плюс"),
                           QStringLiteral("Гамма")}));

    closeWindow(w);
    EXPECT_TRUE(r.done);
    // Closing the window reports Cancelled even though records were added, changed and deleted in
    // it.
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
}

// By name the list runs Аб, Абвгдейка, Абрикос, Бета, Вега. The letters typed lead to the first
// name at or after them, regardless of case. The INN values fall as the identifiers rise, so the
// second tab shows the same organizations in another order.
TEST(SelectOrg, TypingOnTheListLocatesByTheLettersTyped) {
    DirectoryData data;
    addOrganization(1, QStringLiteral("Абрикос"), 0, QStringLiteral("7705"));
    addOrganization(2, QStringLiteral("Абвгдейка"), 0, QStringLiteral("7704"));
    addOrganization(3, QStringLiteral("Аб"), 0, QStringLiteral("7703"));
    addOrganization(4, QStringLiteral("Бета"), 0, QStringLiteral("7702"));
    addOrganization(5, QStringLiteral("Вега"), 0, QStringLiteral("7701"));
    Returned r;
    runSelector(SelectOrg, Request::Select, r);
    Window* w = findWindow(QStringLiteral("SELECT:ORG"));
    ASSERT_NE(w, nullptr);
    auto selected = [&] {
        // selectedRow counts from 1 and the list from 0. value() gives an empty string when there
        // is no such row, so a lost selection fails the comparison instead of indexing out of
        // range.
        return listColumn(QStringLiteral("list")).value(w->selectedRow(QStringLiteral("list")) - 1);
    };

    struct Step {
        QChar typed;
        QString locator;  // what the entry shows
        QString selected;
    };
    // The steps build on one another. Backspace goes from "абв" back to "аб" and returns the
    // selection to Аб. No name begins with "абря", so the last step lands on the next name after
    // it, which is Бета.
    const Step steps[] = {
        {u'а', QStringLiteral("а"), QStringLiteral("Аб")},
        {u'б', QStringLiteral("аб"), QStringLiteral("Аб")},
        {u'в', QStringLiteral("абв"), QStringLiteral("Абвгдейка")},
        {u'\b', QStringLiteral("аб"), QStringLiteral("Аб")},
        {u'р', QStringLiteral("абр"), QStringLiteral("Абрикос")},
        {u'я', QStringLiteral("абря"), QStringLiteral("Бета")},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QString(s.typed).toStdString());
        typeCharacter(QStringLiteral("list"), s.typed);
        EXPECT_EQ(w->text(QStringLiteral("locatorName")), s.locator);
        EXPECT_EQ(selected(), s.selected);
    }

    // Another order starts with an empty locator of its own.
    selectRow(QStringLiteral("tabs"), 2);
    EXPECT_EQ(w->text(QStringLiteral("locatorInn")), QString());
    EXPECT_EQ(selected(), QStringLiteral("Бета"));
    selectRow(QStringLiteral("tabs"), 1);
    EXPECT_EQ(w->text(QStringLiteral("locatorName")), QString());

    // Enter chooses the current organization.
    pressKey(QStringLiteral("list"), Qt::Key_Return);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.outcome, Outcome::Completed);
    EXPECT_EQ(r.id, 4u);
    EXPECT_EQ(r.name, QStringLiteral("Бета"));
}

// Both cases move to the second row, Бета, before they end, so it is the button pressed and not
// the row that decides between Completed and Cancelled.
TEST(SelectOrg, SelectingStartsAtTheTopAndReturnsTheChosenOrganization) {
    struct Case {
        const char* name;
        Request request;
        bool choose;  // press "&Выбрать" on the second row; else close
        Outcome outcome;
    };
    const Case cases[] = {
        {"chosen", Request::Select, true, Outcome::Completed},
        {"closed while selecting", Request::Select, false, Outcome::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so addThree can store the same identifiers again.
        DirectoryData data;
        addThree();
        Returned r;
        runSelector(SelectOrg, c.request, r);
        Window* w = findWindow(QStringLiteral("SELECT:ORG"));
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->hidden(QStringLiteral("select")));
        EXPECT_TRUE(w->enabled(QStringLiteral("select")));
        EXPECT_EQ(w->selectedRow(QStringLiteral("list")), 1);
        selectRow(QStringLiteral("list"), 2);
        if (c.choose)
            press(QStringLiteral("select"));
        else
            closeWindow(w);
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.outcome, c.outcome);
        // After a cancelled selection the record left in ORGANIZ has no meaning for the caller, so
        // it is not compared.
        if (c.choose) {
            EXPECT_EQ(r.id, 3u);
            EXPECT_EQ(r.name, QStringLiteral("Бета"));
        }
    }
}

// The command stays in the pop-up in both modes and is merely disabled in the directory, whereas
// the button of the same purpose is hidden there.
TEST(SelectOrg, TheRowPopupChoosesOnlyWhileSelecting) {
    struct Case {
        const char* name;
        Request request;
        bool offered;  // "&Выбрать" enabled in the pop-up
    };
    const Case cases[] = {
        {"selecting", Request::Select, true},
        {"the directory", Request::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectoryData data;
        addThree();
        Returned r;
        runSelector(SelectOrg, c.request, r);
        Window* w = findWindow(QStringLiteral("SELECT:ORG"));
        ASSERT_NE(w, nullptr);
        selectRow(QStringLiteral("list"), 2);
        click(QStringLiteral("list"), Qt::RightButton);
        // findChildren searches the whole frame for actions, so they are narrowed down by object
        // name. Requiring exactly one also shows that the right click did not leave a second copy
        // of the command.
        QList<QAction*> items;
        for (QAction* a : w->frameWidget()->findChildren<QAction*>())
            if (a->objectName() == QStringLiteral("popup:select")) items << a;
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0]->text(), QStringLiteral("&Выбрать"));
        EXPECT_EQ(items[0]->isEnabled(), c.offered);
        if (c.offered) {
            choose(QStringLiteral("popup:select"));
            EXPECT_TRUE(r.done);
            EXPECT_EQ(r.outcome, Outcome::Completed);
            EXPECT_EQ(r.id, 3u);
        } else {
            closeWindow(w);
            EXPECT_EQ(r.outcome, Outcome::Cancelled);
        }
    }
}

// With no rows there is nothing to choose, change or delete. The first organization added gets
// identifier 1 and becomes current, which enables the choosing button without reopening the
// window.
TEST(SelectOrg, AnEmptyDirectoryInSelectModeOffersOnlyTheInsert) {
    DirectoryData data;
    Returned r;
    runSelector(SelectOrg, Request::Select, r);
    Window* w = findWindow(QStringLiteral("SELECT:ORG"));
    ASSERT_NE(w, nullptr);
    for (const char* b : {"select", "change", "remove"})
        EXPECT_FALSE(w->enabled(QString::fromLatin1(b))) << b;
    EXPECT_TRUE(w->enabled(QStringLiteral("insert")));
    // The Insert key on the empty list opens the same form as the button.
    pressKey(QStringLiteral("list"), Qt::Key_Insert);
    ASSERT_NE(findWindow(QStringLiteral("UPDATE:ORG")), nullptr);
    type(QStringLiteral("name"), QStringLiteral("Первая"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(listColumn(QStringLiteral("list")), QStringList{QStringLiteral("Первая")});
    EXPECT_TRUE(w->enabled(QStringLiteral("select")));
    press(QStringLiteral("select"));
    EXPECT_EQ(r.outcome, Outcome::Completed);
    EXPECT_EQ(r.id, 1u);
}

// The selector must notice that the current record is gone at the moment of choosing, not when the
// list was filled.
TEST(SelectOrg, AnOrganizationDeletedElsewhereCannotBeChosen) {
    DirectoryData data;
    addThree();
    Returned r;
    runSelector(SelectOrg, Request::Select, r);
    Window* w = findWindow(QStringLiteral("SELECT:ORG"));
    ASSERT_NE(w, nullptr);
    // Another station deletes Альфа while it is the current row.
    {
        // A second Table object reaches the same stored data past the window, which gets no notice
        // of it. It goes out of scope before the choice is made.
        storage::Table<OrganizRecord> other{organizDeclaration()};
        ASSERT_EQ(other.open(), 0);
        // The key field is filled in first because get looks the record up by the current values
        // of the key; erase then removes the record just read.
        other->ID_ORG = 2;
        ASSERT_EQ(other.get(other.key(QStringLiteral("ORG:BY_ID"))), 0);
        ASSERT_EQ(other.erase(), 0);
    }
    press(QStringLiteral("select"));
    // The first press fails to find Альфа: the selector stays open and refreshes its list. Бета
    // then becomes the current row, so a second press returns identifier 3.
    EXPECT_FALSE(r.done);
    EXPECT_EQ(listColumn(QStringLiteral("list")),
              (QStringList{QStringLiteral("Бета"), QStringLiteral("Гамма")}));
    press(QStringLiteral("select"));
    EXPECT_EQ(r.outcome, Outcome::Completed);
    EXPECT_EQ(r.id, 3u);
}

// Бета has SELF 0 and must not show up, although its name would fall between two listed ones. The
// other names are stored out of order, so the list also shows that it is sorted.
TEST(SelectSelf, ShowsOnlyOwnOrganizationsAndReturnsTheChosenOne) {
    DirectoryData data;
    addOrganization(1, QStringLiteral("Гамма"), 1);
    addOrganization(2, QStringLiteral("Альфа"), 1);
    addOrganization(3, QStringLiteral("Бета"), 0);
    addOrganization(4, QStringLiteral("Дельта"), 1);
    Returned r;
    runSelector(SelectSelf, Request::Select, r);
    Window* w = findWindow(QStringLiteral("SELECT:SELF"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(
        listColumn(QStringLiteral("list")),
        (QStringList{QStringLiteral("Альфа"), QStringLiteral("Гамма"), QStringLiteral("Дельта")}));

    // A name typed into the entry positions the list.
    type(QStringLiteral("locator"), QStringLiteral("Г"));
    EXPECT_EQ(w->selectedRow(QStringLiteral("list")), 2);

    // A counterparty added here is stored but not listed.
    press(QStringLiteral("insert"));
    ASSERT_NE(findWindow(QStringLiteral("UPDATE:ORG")), nullptr);
    type(QStringLiteral("name"), QStringLiteral("Бета-2"));
    press(QStringLiteral("ok"));
    // The new organization gets 5, after the highest identifier 4. The form was accepted without
    // marking it as own, so the list keeps its three rows, and the locator is emptied on return.
    EXPECT_TRUE(storedOrganization(5));
    EXPECT_EQ(listColumn(QStringLiteral("list")).size(), 3);
    EXPECT_EQ(w->text(QStringLiteral("locator")), QString());

    // Descending order: the direction command from the row pop-up.
    click(QStringLiteral("list"), Qt::RightButton);
    // The command is found by its full text, which shows the present direction; after the switch
    // the button carries the other text, so choosing it again would need that one.
    choose(QStringLiteral("&Направление [>•"));
    EXPECT_EQ(listColumn(QStringLiteral("list")).first(), QStringLiteral("Дельта"));
    EXPECT_EQ(w->text(QStringLiteral("direction")), QStringLiteral("&Направление •>]"));

    // In descending order the first row is Дельта, stored as 4.
    selectRow(QStringLiteral("list"), 1);
    press(QStringLiteral("select"));
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.outcome, Outcome::Completed);
    EXPECT_EQ(r.id, 4u);
    EXPECT_EQ(r.name, QStringLiteral("Дельта"));
}

// Text in the entry that has not been accepted must survive a redisplay of the list and must not
// move the selection; accepting it with Return does the locating.
TEST(SelectSelf, AHalfTypedNameOutlivesRedisplaysAndLocatesWhenAccepted) {
    DirectoryData data;
    addOrganization(1, QStringLiteral("Гамма"), 1);
    addOrganization(2, QStringLiteral("Альфа"), 1);
    addOrganization(3, QStringLiteral("Дельта"), 1);
    Returned r;
    runSelector(SelectSelf, Request::Select, r);
    Window* w = findWindow(QStringLiteral("SELECT:SELF"));
    ASSERT_NE(w, nullptr);
    auto* entry = w->control<QLineEdit>(QStringLiteral("locator"));
    ASSERT_NE(entry, nullptr);
    click(QStringLiteral("locator"));
    // Goes straight to the line edit, because type() would accept the text and move the list.
    // runUntilIdle lets the window handle the input before the events are posted.
    entry->insert(QStringLiteral("Де"));
    runUntilIdle();

    // The window regains the focus, the list is resized or reselected.
    for (Event e : {Event{Event::GainedFocus}, Event{Event::Resized},
                    Event{Event::NewSelection, QStringLiteral("list")}}) {
        w->post(e);
        runUntilIdle();
        EXPECT_EQ(entry->text(), QStringLiteral("Де")) << int(e.kind);
        EXPECT_EQ(w->selectedRow(QStringLiteral("list")), 1);
    }

    // By name the rows are Альфа, Гамма, Дельта, so "Де" leads to row 3. The text stays in the
    // entry after locating.
    pressKey(QStringLiteral("locator"), Qt::Key_Return);
    EXPECT_EQ(w->selectedRow(QStringLiteral("list")), 3);
    EXPECT_EQ(entry->text(), QStringLiteral("Де"));
    closeWindow(w);
    EXPECT_TRUE(r.done);
}

// Choosing a column's name in the pop-up hides that column, and the restoring command brings back
// the designed format.
TEST(SelectSelf, TheRowPopupHidesColumnsAndRestoresTheDesignedFormat) {
    DirectoryData data;
    addOrganization(1, QStringLiteral("Альфа"), 1, QStringLiteral("7701"));
    Returned r;
    runSelector(SelectSelf, Request::Select, r);
    auto* list = qobject_cast<QTableView*>(findControl(QStringLiteral("list")));
    ASSERT_NE(list, nullptr);
    click(QStringLiteral("list"), Qt::RightButton);
    choose(QStringLiteral("ИНН"));
    // Table columns are counted from 0, so ИНН is the second one.
    EXPECT_TRUE(list->isColumnHidden(1));
    // The pop-up closes with a choice, so it is opened again for the next command.
    click(QStringLiteral("list"), Qt::RightButton);
    choose(QStringLiteral("&Восстановить формат просмотра"));
    // All eight columns are checked, so the restoring command may not leave another one hidden.
    for (int c = 0; c < 8; ++c) EXPECT_FALSE(list->isColumnHidden(c)) << c;
    closeWindow(findWindow(QStringLiteral("SELECT:SELF")));
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
}

// An organization is stored, but with SELF 0 it is not listed, so the window behaves as if the
// directory were empty. The entry for the name is disabled along with the buttons, since there is
// nothing to locate.
TEST(SelectSelf, WithNoOwnOrganizationNothingCanBeChosen) {
    DirectoryData data;
    addOrganization(1, QStringLiteral("Контрагент"), 0);
    Returned r;
    runSelector(SelectSelf, Request::Select, r);
    Window* w = findWindow(QStringLiteral("SELECT:SELF"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(listColumn(QStringLiteral("list")).isEmpty());
    for (const char* b : {"select", "change", "remove", "locator"})
        EXPECT_FALSE(w->enabled(QString::fromLatin1(b))) << b;
    // Pressing the disabled button must change nothing; the selector is still waiting until its
    // window is closed.
    press(QStringLiteral("select"));
    EXPECT_FALSE(r.done);
    closeWindow(w);
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
}

}  // namespace
}  // namespace vesk::test
