// The currency directory "browse:val" and the currency form "UPDATE:VAL".
#include <gtest/gtest.h>

#include "data/globals.h"
#include "data/table_use.h"
#include "directories/directories.h"
#include "directories_support.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

// Identifiers 1 and 2 are the ones protected from deletion, so tests that need an ordinary
// currency start at 3.
void addMainCurrencies() {
    addCurrency(1, QStringLiteral("Российский рубль"));
    addCurrency(2, QStringLiteral("Доллар США"));
}

// The form on a new thread with a cleared record, as the list calls it.
void runInsert(Outcome& outcome, const QString& presetName = {}) {
    // Reset first, so that None means the form is still open. The lambda writes outcome by
    // reference after UpdateVal returns, so the caller's variable must outlive the form;
    // presetName is captured by value because this function returns earlier.
    outcome = Outcome::None;
    runOnNewThread([&outcome, presetName] {
        // The table is taken before its buffer is cleared and filled, and released once the form
        // no longer needs the record.
        UseTable(VALUTA);
        VALUTA.clear();
        VALUTA->NAME_VAL = presetName;
        // UpdateVal learns its mode from RequestedAction and answers through ActionOutcome, so one
        // is set before the call and the other read after it, both on the form's thread.
        RequestedAction.get() = Request::Insert;
        UpdateVal();
        outcome = ActionOutcome.get();
        ReleaseTable(VALUTA);
    });
}

TEST(BrowseVal, ListsAddsAndChangesCurrencies) {
    DirectoryData data;
    addMainCurrencies();
    Outcome outcome = Outcome::None;
    runOnNewThread([&outcome] {
        BrowseVal();
        outcome = ActionOutcome.get();
    });
    Window* w = findWindow(QStringLiteral("browse:val"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Справочник валюты"));
    // Ordered by name and not by identifier: 2 comes before 1.
    EXPECT_EQ(listColumn(QStringLiteral("list")),
              (QStringList{QStringLiteral("Доллар США"), QStringLiteral("Российский рубль")}));

    press(QStringLiteral("insert"));
    Window* form = findWindow(QStringLiteral("UPDATE:VAL"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->caption(), QStringLiteral("Добавление записи "));
    type(QStringLiteral("name"), QStringLiteral("Евро"));
    type(QStringLiteral("cel1"), QStringLiteral("евро"));
    type(QStringLiteral("sot1"), QStringLiteral("евроцент"));
    press(QStringLiteral("ok"));
    // The new identifier is one above the highest stored: 2 + 1 = 3.
    EXPECT_EQ(storedCurrencyIds(), (QList<quint8>{1, 2, 3}));
    EXPECT_EQ(listColumn(QStringLiteral("list")),
              (QStringList{QStringLiteral("Доллар США"), QStringLiteral("Евро"),
                           QStringLiteral("Российский рубль")}));
    // Columns count from 0 and so does the index 1, which is the second row, where the new name
    // sorts between the other two.
    EXPECT_EQ(listColumn(QStringLiteral("list"), 4)[1], QStringLiteral("евроцент"));
    // The list moves to the record just added; selectedRow counts from 1.
    EXPECT_EQ(w->selectedRow(QStringLiteral("list")), 2);

    doubleClickRow(QStringLiteral("list"), 1);
    // Looked up again, because OK ended the first form and the old pointer no longer stands for an
    // open window.
    form = findWindow(QStringLiteral("UPDATE:VAL"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->caption(), QStringLiteral("Изменение записи "));
    EXPECT_EQ(form->text(QStringLiteral("name")).trimmed(), QStringLiteral("Доллар США"));
    type(QStringLiteral("cel2"), QStringLiteral("доллара"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(listColumn(QStringLiteral("list"), 2).first(), QStringLiteral("доллара"));

    press(QStringLiteral("close"));
    // Close gives Cancelled although two records were saved meanwhile: it is the outcome of the
    // list, not of the forms it opened.
    EXPECT_EQ(outcome, Outcome::Cancelled);
}

TEST(BrowseVal, TheMainCurrenciesCannotBeDeleted) {
    struct Case {
        const char* name;
        int row;  // in name order: Доллар США (2), Евро (3), Российский рубль (1)
        bool main;
    };
    const Case cases[] = {
        {"the US dollar", 1, true}, {"the rouble", 3, true}, {"another currency", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since a deletion would shift the rows that the next case
        // selects.
        DirectoryData data;
        addMainCurrencies();
        addCurrency(3, QStringLiteral("Евро"));
        runOnNewThread([] { BrowseVal(); });
        Window* w = findWindow(QStringLiteral("browse:val"));
        ASSERT_NE(w, nullptr);
        Answers answers;
        // Queued before the key is pressed, as the dialog appears while the key is handled: OK for
        // the refusal, Yes for the question.
        answers.push(c.main ? Button::OK : Button::Yes);
        selectRow(QStringLiteral("list"), c.row);
        pressKey(QStringLiteral("list"), Qt::Key_Delete);
        // One dialog in both cases, so a protected currency is refused at once and not after a
        // question.
        ASSERT_EQ(answers.shown().size(), 1);
        const Question& q = answers.lastShown();
        if (c.main) {
            EXPECT_EQ(q.text, QStringLiteral("Основная валюта не может быть удалена"));
            EXPECT_EQ(q.caption, QStringLiteral("Ошибка удаления"));
            EXPECT_EQ(q.icon, Icon::Stop);
            EXPECT_EQ(storedCurrencyIds(), (QList<quint8>{1, 2, 3}));
        } else {
            EXPECT_EQ(q.number, 32);
            EXPECT_EQ(storedCurrencyIds(), (QList<quint8>{1, 2}));
        }
        press(QStringLiteral("close"));
    }
}

TEST(UpdateVal, ABlankNameIsRefusedAndNothingIsAdded) {
    DirectoryData data;
    addMainCurrencies();
    Outcome outcome = Outcome::None;
    runInsert(outcome);
    Window* form = findWindow(QStringLiteral("UPDATE:VAL"));
    ASSERT_NE(form, nullptr);
    // Another field is filled and the name left blank, so the name alone is what keeps the form
    // open.
    type(QStringLiteral("cel1"), QStringLiteral("тугрик"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(findWindow(QStringLiteral("UPDATE:VAL")), form);
    EXPECT_EQ(form->focusedControl(), QStringLiteral("name"));
    // UpdateVal has not returned yet, so the outcome is untouched until Cancel is pressed.
    EXPECT_EQ(outcome, Outcome::None);
    press(QStringLiteral("cancel"));
    EXPECT_EQ(outcome, Outcome::Cancelled);
    EXPECT_EQ(storedCurrencyIds(), (QList<quint8>{1, 2}));
}

TEST(UpdateVal, WithIdentifier255TakenNoCurrencyIsAdded) {
    DirectoryData data;
    addMainCurrencies();
    // 255 is the largest value a quint8 identifier can hold, so one above the highest does not
    // fit. The free identifiers from 3 to 254 are not used instead.
    addCurrency(255, QStringLiteral("Последняя"));
    Answers answers;
    answers.push(Button::OK);
    Outcome outcome = Outcome::None;
    runInsert(outcome, QStringLiteral("Тенге"));
    // The refusal comes before any form opens, and UpdateVal returns by itself after the message.
    EXPECT_EQ(findWindow(QStringLiteral("UPDATE:VAL")), nullptr);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.lastShown().number, 0);
    EXPECT_TRUE(answers.lastShown().text.contains(QStringLiteral("255")));
    EXPECT_EQ(outcome, Outcome::Cancelled);
    EXPECT_EQ(storedCurrencyIds(), (QList<quint8>{1, 2, 255}));
}

TEST(UpdateVal, ANewCurrencyKeepsTheNameItWasOpenedWith) {
    DirectoryData data;
    addMainCurrencies();
    addCurrency(3, QStringLiteral("Евро"));
    Outcome outcome = Outcome::None;
    runInsert(outcome, QStringLiteral("Евро"));
    Window* form = findWindow(QStringLiteral("UPDATE:VAL"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text(QStringLiteral("name")).trimmed(), QStringLiteral("Евро"));
    // Names may repeat.
    press(QStringLiteral("ok"));
    EXPECT_EQ(outcome, Outcome::Completed);
    // The repeated name gets an identifier of its own, 3 + 1 = 4.
    EXPECT_EQ(storedCurrencyIds(), (QList<quint8>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace vesk::test
