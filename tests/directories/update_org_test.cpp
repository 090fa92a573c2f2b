// The organization form "UPDATE:ORG": numbering, the unique name, the delete
// restriction and the identifier carried into the documents.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "data/globals.h"
#include "data/integrity.h"
#include "data/table_use.h"
#include "directories/directories.h"
#include "directories_support.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

// Reads the organization into the thread's buffer, as a list hands it on.
bool takeOrganization(quint32 id) {
    // The lookup value goes into a cleared buffer because get takes the key's fields from there; a
    // result of 0 means the record was found and now fills the buffer.
    ORGANIZ.clear();
    ORGANIZ->ID_ORG = id;
    return ORGANIZ.get(ORGANIZ.key(QStringLiteral("ORG:BY_ID"))) == 0;
}

// Runs the form on a new thread with the request; `id` is read first for a
// change or a delete. The outcome lands in `outcome` when the form ends.
void runForm(Request request, quint32 id, Outcome& outcome) {
    // Reset before the thread starts, so the caller reads None for as long as the form is still
    // open. The blank-name test relies on this after a refused OK.
    outcome = Outcome::None;
    // The call comes back while the form is still waiting for input, so the request and identifier
    // are copied into the thread. `outcome` is held by reference and must outlive the form.
    runOnNewThread([request, id, &outcome] {
        UseTable(ORGANIZ);
        if (request == Request::Insert)
            ORGANIZ.clear();
        else if (!takeOrganization(id))
            ADD_FAILURE() << "no organization " << id;
        // The request goes in and the result comes out through these two globals, so the first is
        // set before UpdateOrg and the second read after it, on the form's own thread. A missing
        // organization is recorded as a failure, but the form is opened all the same.
        RequestedAction.get() = request;
        UpdateOrg();
        outcome = ActionOutcome.get();
        ReleaseTable(ORGANIZ);
    });
}

// The next number is the highest stored plus one: 1, 2 and 7 give 8 and not the free 3, and an
// empty directory gives 1.
TEST(UpdateOrg, NewOrganizationsAreNumberedAfterTheHighest) {
    struct Case {
        const char* name;
        QList<quint32> stored;
        quint32 next;
    };
    const Case cases[] = {{"empty directory", {}, 1}, {"gaps are not reused", {1, 2, 7}, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectoryData data;
        for (quint32 id : c.stored) addOrganization(id, QStringLiteral("Организация %1").arg(id));
        Outcome outcome = Outcome::None;
        runForm(Request::Insert, 0, outcome);
        Window* form = findWindow(QStringLiteral("UPDATE:ORG"));
        ASSERT_NE(form, nullptr);
        // The number is taken as soon as the form shows.
        EXPECT_TRUE(storedOrganization(c.next));
        EXPECT_EQ(form->text(QStringLiteral("id")).trimmed(), QString::number(c.next));
        EXPECT_EQ(form->focusedControl(), QStringLiteral("name"));
        type(QStringLiteral("name"), QStringLiteral("Новая"));
        press(QStringLiteral("ok"));
        EXPECT_EQ(outcome, Outcome::Completed);
        // The record is read again after OK because the one seen while the form was open was just
        // the reservation; by now it must carry the typed name.
        OrganizRecord stored;
        ASSERT_TRUE(storedOrganization(c.next, &stored));
        EXPECT_EQ(stored.NAME.trimmed(), QStringLiteral("Новая"));
    }
}

// An insert stores its record while the form is still open, so cancelling has to take that record
// out again and leave organization 1 alone.
TEST(UpdateOrg, CancelRemovesTheReservedOrganization) {
    DirectoryData data;
    addOrganization(1, QStringLiteral("Альфа"));
    Outcome outcome = Outcome::None;
    runForm(Request::Insert, 0, outcome);
    // Without this check the test would also pass if number 2 had never been reserved.
    ASSERT_TRUE(storedOrganization(2));
    type(QStringLiteral("name"), QStringLiteral("Передумали"));
    press(QStringLiteral("cancel"));
    EXPECT_EQ(outcome, Outcome::Cancelled);
    EXPECT_EQ(storedOrganizationIds(), QList<quint32>{1});
}

// The stored name and the typed one differ in letter case alone, and the unique name key must
// treat them as equal.
TEST(UpdateOrg, ANameDifferingOnlyInCaseIsRefused) {
    DirectoryData data;
    addOrganization(1, QStringLiteral("ООО Ромашка"));
    Outcome outcome = Outcome::None;
    runForm(Request::Insert, 0, outcome);
    Answers answers;
    // The answer is queued before OK is pressed, since the message appears while the press is
    // being handled.
    answers.push(Button::OK);
    type(QStringLiteral("name"), QStringLiteral("ооо ромашка"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(answers.lastShown().number, 24);
    EXPECT_TRUE(answers.lastShown().text.contains(QStringLiteral("[По наименованию]")));
    // The form stays open with what was typed; a new name saves.
    Window* form = findWindow(QStringLiteral("UPDATE:ORG"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text(QStringLiteral("name")).trimmed(), QStringLiteral("ооо ромашка"));
    type(QStringLiteral("name"), QStringLiteral("ООО Ромашка-2"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(outcome, Outcome::Completed);
    OrganizRecord stored;
    // Number 2 was reserved when the form opened, and it is still the record's number after the
    // refusal and the second attempt.
    ASSERT_TRUE(storedOrganization(2, &stored));
    EXPECT_EQ(stored.NAME.trimmed(), QStringLiteral("ООО Ромашка-2"));
}

TEST(UpdateOrg, ABlankNameIsRefusedByOkAndNeverHoldsTheUserInTheForm) {
    struct Case {
        const char* name;
        Request request;
        bool closeBox;  // leaves by the close box, else by "&Отменить" under the mouse
    };
    // The identifier passed below is 1 in each case, but an insert ignores it and starts from a
    // cleared buffer; the change opens organization 1.
    for (const Case& c : {Case{"insert, cancelled", Request::Insert, false},
                          Case{"change, cancelled", Request::Change, false},
                          Case{"insert, closed", Request::Insert, true}}) {
        SCOPED_TRACE(c.name);
        DirectoryData data;
        addOrganization(1, QStringLiteral("Альфа"));
        Outcome outcome = Outcome::None;
        runForm(c.request, 1, outcome);
        Window* form = findWindow(QStringLiteral("UPDATE:ORG"));
        ASSERT_NE(form, nullptr);
        type(QStringLiteral("name"), QStringLiteral("   "));
        // Another field takes the focus, and what is typed there stays there.
        click(QStringLiteral("bank"));
        EXPECT_EQ(form->focusedControl(), QStringLiteral("bank"));
        type(QStringLiteral("bank"), QStringLiteral("ПАО Банк"));
        EXPECT_EQ(form->text(QStringLiteral("bank")).trimmed(), QStringLiteral("ПАО Банк"));
        EXPECT_TRUE(form->text(QStringLiteral("name")).trimmed().isEmpty());
        // OK refuses the blank name and puts the focus there.
        press(QStringLiteral("ok"));
        // Comparing the pointer shows that the same window stayed open, rather than being closed
        // and opened again.
        EXPECT_EQ(findWindow(QStringLiteral("UPDATE:ORG")), form);
        EXPECT_EQ(form->focusedControl(), QStringLiteral("name"));
        // The outcome is written after UpdateOrg returns, so None here also shows that the form is
        // still running.
        EXPECT_EQ(outcome, Outcome::None);
        if (c.closeBox)
            closeWindow(form);
        else
            click(QStringLiteral("cancel"));
        EXPECT_EQ(findWindow(QStringLiteral("UPDATE:ORG")), nullptr);
        EXPECT_EQ(outcome, Outcome::Cancelled);
        OrganizRecord stored;
        ASSERT_TRUE(storedOrganization(1, &stored));
        EXPECT_EQ(stored.NAME.trimmed(), QStringLiteral("Альфа"));
        // For the inserts this proves that the reserved record 2 is gone. For the change, the name
        // check above proves that the blank was not written over "Альфа".
        EXPECT_EQ(storedOrganizationIds(), QList<quint32>{1});
    }
}

// Deletion is tried with no reference, with an order and with a request, because a reference from
// either table must be enough to stop it.
TEST(UpdateOrg, DeleteIsRefusedWhileADocumentRefersToTheOrganization) {
    struct Case {
        const char* name;
        bool order;
        bool request;
        QList<int> messages;  // standard messages shown, in order
        bool deleted;
    };
    const Case cases[] = {
        {"no documents", false, false, {32}, true},
        {"an order", true, false, {32, 13, 18}, false},
        {"a request", false, true, {32, 13, 18}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectoryData data;
        addOrganization(5, QStringLiteral("Альфа"));
        // Both tables always hold a document of organization 7, so the check has to look for
        // references to organization 5 and not merely for documents.
        addOrder(1, 7);
        addRequest(1, 7);
        if (c.order) addOrder(2, 5);
        if (c.request) addRequest(2, 5);
        Answers answers;
        answers.push(Button::Yes);  // 32: delete it
        // A refused deletion shows two more messages after the confirmation, so it needs three
        // answers in the order 32, 13, 18; a permitted one needs just the Yes.
        if (!c.deleted) {
            answers.push(Button::OK);  // 13
            answers.push(Button::No);  // 18: do not try again
        }
        Outcome outcome = Outcome::None;
        runForm(Request::Delete, 5, outcome);
        EXPECT_EQ(findWindow(QStringLiteral("UPDATE:ORG")), nullptr);
        QList<int> shown;
        for (const Question& q : answers.shown()) shown << q.number;
        EXPECT_EQ(shown, c.messages);
        if (!c.deleted) {
            // Index 1 is message 13, the second one shown; it must name the table that holds the
            // reference.
            EXPECT_TRUE(answers.shown()[1].text.contains(c.order ? QStringLiteral("VESK_PORUCH")
                                                                 : QStringLiteral("VESK_TREB")));
        }
        EXPECT_EQ(storedOrganization(5), !c.deleted);
        // A refused deletion ends as Cancelled even though the user confirmed it.
        EXPECT_EQ(outcome, c.deleted ? Outcome::Completed : Outcome::Cancelled);
    }
}

// The documents follow an organization's identifier by the one it had when
// its form opened, never by one an earlier form on the thread left behind.
TEST(UpdateOrg, TheIdentifierCascadeStartsFromTheOrganizationOpened) {
    DirectoryData data;
    addOrganization(3, QStringLiteral("Альфа"));
    addOrganization(5, QStringLiteral("Бета"));
    addOrder(1, 3);
    addOrder(2, 5);
    addRequest(1, 3);
    Outcome outcome = Outcome::None;
    // runForm is not used here because the leftover identifier has to be set on the same thread,
    // before the form opens there.
    runOnNewThread([&] {
        UseTable(ORGANIZ);
        OrgIdBeforeEdit.get() = 3;  // what a form on organization 3 left
        takeOrganization(5);
        RequestedAction.get() = Request::Change;
        UpdateOrg();
        outcome = ActionOutcome.get();
        ReleaseTable(ORGANIZ);
    });
    type(QStringLiteral("name"), QStringLiteral("Бета-Плюс"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(outcome, Outcome::Completed);
    // A cascade that started from the leftover 3 would take 3 to 5 as a change of identifier and
    // move order 1 and request 1 as well, giving {5, 5} and {5}.
    EXPECT_EQ(orderOrganizations(), (QList<quint32>{3, 5}));
    EXPECT_EQ(requestOrganizations(), QList<quint32>{3});
    EXPECT_EQ(storedOrganizationIds(), (QList<quint32>{3, 5}));
}

TEST(UpdateOrg, CtrlQuoteCopiesAFieldOfTheLastCompletedOrganization) {
    DirectoryData data;
    Outcome outcome = Outcome::None;
    runForm(Request::Insert, 0, outcome);
    // Before any completion it copies a blank.
    type(QStringLiteral("bank"), QStringLiteral("ПАО Сбербанк"));
    // Nothing has been completed yet, so the key replaces the typed bank with a blank. That is why
    // the bank is typed again before OK.
    pressKey(QStringLiteral("bank"), Qt::Key_Apostrophe, Qt::ControlModifier);
    EXPECT_EQ(findWindow(QStringLiteral("UPDATE:ORG"))->text(QStringLiteral("bank")).trimmed(),
              QString());
    type(QStringLiteral("name"), QStringLiteral("Первая"));
    type(QStringLiteral("bank"), QStringLiteral("ПАО Сбербанк"));
    press(QStringLiteral("ok"));
    ASSERT_EQ(outcome, Outcome::Completed);

    // The second form runs on a new thread, so the remembered values have to outlive the thread of
    // the form that was completed.
    runForm(Request::Insert, 0, outcome);
    pressKey(QStringLiteral("bank"), Qt::Key_Apostrophe, Qt::ControlModifier);
    EXPECT_EQ(findWindow(QStringLiteral("UPDATE:ORG"))->text(QStringLiteral("bank")).trimmed(),
              QStringLiteral("ПАО Сбербанк"));
    press(QStringLiteral("cancel"));
}

// The user types the account digit by digit and goes on past its 20
// characters: the keys the full field cannot take are refused, what was
// typed stays, and the next keys do not replace it.
TEST(UpdateOrg, KeysPastTheEndOfAFullFieldLeaveItsText) {
    DirectoryData data;
    Outcome outcome = Outcome::None;
    runForm(Request::Insert, 0, outcome);
    type(QStringLiteral("name"), QStringLiteral("Аврора"));
    const QString account = QStringLiteral("40702810900000000001");
    click(QStringLiteral("rc"));
    for (QChar digit : account + QStringLiteral("567"))
        pressKey(QStringLiteral("rc"), Qt::Key(Qt::Key_0 + digit.digitValue()));
    auto* rc = qobject_cast<QLineEdit*>(findControl(QStringLiteral("rc")));
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->text(), account);
    EXPECT_FALSE(rc->hasSelectedText());
    EXPECT_EQ(rc->cursorPosition(), account.size());
    press(QStringLiteral("ok"));
    ASSERT_EQ(outcome, Outcome::Completed);
    OrganizRecord stored;
    ASSERT_TRUE(storedOrganization(1, &stored));
    EXPECT_EQ(stored.R_C, account);
}

}  // namespace
}  // namespace vesk::test
