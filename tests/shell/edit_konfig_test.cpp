// The settings row forms "Update:KONFIG1" and "Update:Konfig2".
#include "shell/edit_konfig.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>

#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "platform/ui/window.h"
#include "settings_support.h"
#include "shell_fixture.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

// The form on a thread of its own, with row `nom` read as the settings
// window reads it.
struct FormRun {
    // Both fields are written only after EditKonfig returns. While the form waits for the user
    // they still read None and false, which is how a test sees that it is open.
    Outcome outcome = Outcome::None;
    bool returned = false;
    // The thread writes through `this`, so the object must stay in place until the form has ended.
    // The constructor comes back as soon as the form waits for input; a later press of a button
    // lets the thread run on and fill in the fields.
    FormRun(int nom, Request request, Outcome before = Outcome::None) {
        runOnNewThread([this, nom, request, before] {
            UseTable(KONFIG);
            KONFIG.clear();
            // After the clear only NOM is set, and the keyed read then fetches the rest of the row
            // by it.
            KONFIG->NOM = quint8(nom);
            KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM")));
            // Preset on the form's own thread just before the call, so that a test can tell an
            // outcome left alone from one that the procedure set.
            ActionOutcome.get() = before;
            RequestedAction.get() = request;
            EditKonfig();
            outcome = ActionOutcome.get();
            returned = true;
            ReleaseTable(KONFIG);
        });
    }
};

QComboBox* organizationList() {
    // Gives null both when there is no such control and when it is not a combo box, so callers
    // check it once.
    return qobject_cast<QComboBox*>(findControl(QStringLiteral("organization")));
}

// Two runs in a fixed order: the first completes row 5 with code 2, and the second relies on that
// code being the last one completed.
TEST(UpdateKonfig1, ChangesTheCodeAndNeverTheType) {
    ShellData data;
    prepareSettings();
    setSettingsValue(5, 1);
    {
        FormRun run(5, Request::Change);
        Window* w = findWindow(QStringLiteral("Update:KONFIG1"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->caption(), QStringLiteral("Изменение записи"));
        EXPECT_EQ(w->text(QStringLiteral("name")), QStringLiteral("ПОРУЧЕНИЕ:Вид оплаты"));
        // Trimmed because the field's picture may pad the code with blanks.
        EXPECT_EQ(w->text(QStringLiteral("id")).trimmed(), QStringLiteral("1"));
        type(QStringLiteral("id"), QStringLiteral("2"));
        press(QStringLiteral("ok"));
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(run.outcome, Outcome::Completed);
    }
    // Ctrl+' brings the last completed code into row 4; its type stays its own.
    {
        FormRun run(4, Request::Change);
        Window* w = findWindow(QStringLiteral("Update:KONFIG1"));
        ASSERT_NE(w, nullptr);
        // Row 4 receives the 2 typed in the run before without anything being typed here.
        pressKey(QStringLiteral("id"), Qt::Key_Apostrophe, Qt::ControlModifier);
        EXPECT_EQ(w->text(QStringLiteral("id")).trimmed(), QStringLiteral("2"));
        press(QStringLiteral("ok"));
        EXPECT_EQ(run.outcome, Outcome::Completed);
    }
    // Read once both forms have ended. Each row now has id 2, while the names still differ, which
    // shows that only the code was carried over.
    const auto rows = settingsRows();
    EXPECT_EQ(rows.at(5), (SettingsRow{2, QStringLiteral("ПОРУЧЕНИЕ:Вид оплаты")}));
    EXPECT_EQ(rows.at(4), (SettingsRow{2, QStringLiteral("ПОРУЧЕНИЕ:Очередность платежа")}));
}

// The code shows through its field's picture, which leaves room for more
// than two digits.
TEST(UpdateKonfig1, ShowsAThreeDigitCodeWhole) {
    ShellData data;
    prepareSettings();
    setSettingsValue(5, 999);
    FormRun run(5, Request::Change);
    Window* w = findWindow(QStringLiteral("Update:KONFIG1"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text(QStringLiteral("id")).trimmed(), QStringLiteral("999"));
    // Ends the form's thread before `run` and `data` go out of scope.
    press(QStringLiteral("cancel"));
    EXPECT_TRUE(run.returned);
}

// OK on an untouched row reports Cancelled, not Completed, so the caller can't take it for a
// change.
TEST(UpdateKonfig1, OkWithoutAChangeWritesNothing) {
    ShellData data;
    prepareSettings();
    setSettingsValue(6, 3);
    FormRun run(6, Request::Change);
    press(QStringLiteral("ok"));
    EXPECT_EQ(run.outcome, Outcome::Cancelled);
    EXPECT_EQ(settingsRows().at(6).id, 3u);
}

TEST(EditKonfig, AddingAndDeletingRowsIsRefused) {
    struct Case {
        int nom;
        Request request;
        int message;
    };
    // Inserting gives message 19 and deleting 21. Rows 1 and 2 belong to the form with the
    // organization list and row 5 to the one with the code, so the refusal doesn't depend on the
    // form.
    const Case cases[] = {{1, Request::Insert, 19},
                          {5, Request::Insert, 19},
                          {2, Request::Delete, 21},
                          {7, Request::Delete, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        // Built anew for each case, so one case can't affect the rows that the next compares.
        ShellData data;
        prepareSettings();
        const auto before = settingsRows();
        Answers answers;
        // Queued before the run, because the message comes up while the constructor is still
        // working.
        answers.push(Button::OK);
        FormRun run(c.nom, c.request);
        EXPECT_TRUE(run.returned);  // no window waited for the user
        EXPECT_EQ(answers.lastShown().number, c.message);
        EXPECT_EQ(run.outcome, Outcome::Cancelled);
        EXPECT_EQ(settingsRows(), before);
    }
}

TEST(EditKonfig, RowThreeHasNoForm) {
    ShellData data;
    prepareSettings();
    // Completed is preset because a procedure that reset or cancelled the outcome would then show
    // up; with the default None a reset would go unseen.
    FormRun run(3, Request::Change, Outcome::Completed);
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.outcome, Outcome::Completed);  // left as it was
    EXPECT_EQ(activeWindow(), nullptr);
}

// The third argument of addOrganization decides who is offered: 0 keeps an organization out, while
// 1 and 2 both count as own. Of the three added here two remain, sorted by name and not by number.
TEST(UpdateKonfig2, OffersTheOwnOrganizationsByName) {
    ShellData data;
    prepareSettings();
    addOrganization(1, QStringLiteral("Чужая фирма"), 0);
    addOrganization(2, QStringLiteral("Ромашка"), 1, QStringLiteral("7701"),
                    QStringLiteral("40702"), QStringLiteral("Сбербанк"));
    addOrganization(3, QStringLiteral("Альфа"), 2, QStringLiteral("7702"));
    // Row 1 holds organization number 2, which the list has to show as its name, at index 1 after
    // sorting.
    setSettingsValue(1, 2);
    FormRun run(1, Request::Change);
    Window* w = findWindow(QStringLiteral("Update:Konfig2"));
    ASSERT_NE(w, nullptr);
    QComboBox* box = organizationList();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(w->text(QStringLiteral("name")), QStringLiteral("СВОЯ ОРГАНИЗАЦИЯ РУБЛЕВАЯ"));
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Альфа"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("Ромашка"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Ромашка"));
    EXPECT_EQ(box->currentIndex(), 1);
    // The columns of the drop-down: the organization's details.
    QAbstractItemModel* m = box->model();
    ASSERT_EQ(m->columnCount(), 6);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Корр. счет"));
    // Model row 1 is the second name in the list, so these cells must carry the details given for
    // organization 2 above.
    EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("7701"));
    EXPECT_EQ(m->index(1, 3).data().toString(), QStringLiteral("Сбербанк"));

    // Pictures of the form and its open list are saved only when the variable names a folder. The
    // popup is hidden again before the test goes on typing.
    if (const QString look = qEnvironmentVariable("VESK_LOOK_DIR"); !look.isEmpty()) {
        w->frameWidget()->grab().save(look + QStringLiteral("/update_konfig2.png"));
        box->showPopup();
        box->view()->window()->grab().save(look + QStringLiteral("/update_konfig2_list.png"));
        box->hidePopup();
    }
    // The row stores the organization's number and not its place in the list: this name stands at
    // index 0, and 3 is what gets written.
    type(QStringLiteral("organization"), QStringLiteral("Альфа"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(run.outcome, Outcome::Completed);
    EXPECT_EQ(settingsRows().at(1), (SettingsRow{3, QStringLiteral("СВОЯ ОРГАНИЗАЦИЯ РУБЛЕВАЯ")}));
}

// The stored number 4 points to an organization marked 0, so the box starts empty with index -1.
// OK then counts as no change, and the 4 stays instead of being overwritten with nothing.
TEST(UpdateKonfig2, AnOrganizationNoLongerOwnIsNotOffered) {
    ShellData data;
    prepareSettings();
    addOrganization(4, QStringLiteral("Бывшая своя"), 0);
    addOrganization(5, QStringLiteral("Своя"), 1);
    setSettingsValue(2, 4);
    FormRun run(2, Request::Change);
    QComboBox* box = organizationList();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QString());
    EXPECT_EQ(box->currentIndex(), -1);
    press(QStringLiteral("ok"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.outcome, Outcome::Cancelled);
    EXPECT_EQ(settingsRows().at(2).id, 4u);
}

// The typed name exists in the directory but is not an own one, so neither leaving the field nor
// OK accepts it. Only Cancel ends the form, and the stored 5 is kept.
TEST(UpdateKonfig2, ANameOfNoOwnOrganizationKeepsTheFocus) {
    ShellData data;
    prepareSettings();
    addOrganization(5, QStringLiteral("Своя"), 1);
    addOrganization(6, QStringLiteral("Чужая"), 0);
    setSettingsValue(1, 5);
    FormRun run(1, Request::Change);
    Window* w = findWindow(QStringLiteral("Update:Konfig2"));
    ASSERT_NE(w, nullptr);
    type(QStringLiteral("organization"), QStringLiteral("Чужая"));
    EXPECT_EQ(w->focusedControl(), QStringLiteral("organization"));
    press(QStringLiteral("ok"));
    EXPECT_FALSE(run.returned);  // the walk of OK stops at the drop list
    EXPECT_EQ(w->focusedControl(), QStringLiteral("organization"));
    press(QStringLiteral("cancel"));
    EXPECT_EQ(run.outcome, Outcome::Cancelled);
    EXPECT_EQ(settingsRows().at(1).id, 5u);
}

}  // namespace
}  // namespace vesk::test
