// A small list window and its form on the offscreen platform, driven as the
// user drives them, with the user's answers scripted.
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "browse/form_rules.h"
#include "browse/form_window.h"
#include "browse/list_view.h"
#include "browse/list_window.h"
#include "browse/procedure_support.h"
#include "browse_support.h"
#include "data/globals.h"
#include "data/tables.h"
#include "platform/fiber/scheduler.h"
#include "platform/ini/ini.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

// Describes two columns, in the same order as the field names given to setColumns() in
// TestBrowseVal(). The saved layout is compared with this exact text.
const QString kFormat = QStringLiteral("181L(2)|M~Валюта~@s50@80L(2)|M~Целые~@s20@");

QPushButton* button(QWidget* parent, QVBoxLayout* layout, const QString& name,
                    const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
}

void buildList(QWidget* w) {
    auto* layout = new QVBoxLayout(w);
    auto* table = new ListView(w);
    table->setObjectName(QStringLiteral("list"));
    // Room for four rows of default height plus the header and both frame edges. The scrolling
    // test needs a page that holds fewer rows than its nine records.
    table->setFixedHeight(table->verticalHeader()->defaultSectionSize() * 4 +
                          table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth());
    layout->addWidget(table);
    button(w, layout, QStringLiteral("insert"), QStringLiteral("&Добавить"));
    button(w, layout, QStringLiteral("change"), QStringLiteral("&Изменить"));
    button(w, layout, QStringLiteral("remove"), QStringLiteral("&Удалить"));
    // This button and the direction button are hidden, and the tests reach their actions through
    // the list's popup by the captions set here.
    button(w, layout, QStringLiteral("restoreFormat"),
           QStringLiteral("&Восстановить формат просмотра"))
        ->hide();
    button(w, layout, QStringLiteral("direction"), kDirectionUp)->hide();
    w->setWindowTitle(QStringLiteral("Справочник валюты"));
}

void buildForm(QWidget* w) {
    auto* layout = new QVBoxLayout(w);
    for (const char* name : {"name", "cel1", "id"}) {
        auto* e = new QLineEdit(w);
        e->setObjectName(QString::fromLatin1(name));
        layout->addWidget(e);
    }
    button(w, layout, QStringLiteral("ok"), QStringLiteral("&OK"));
    button(w, layout, QStringLiteral("cancel"), QStringLiteral("&Отменить"));
}

// The form procedure for one currency: the rules are set up, an insert reserves its number, a
// deletion is settled without a window, and only then is the window made. All three ways out go
// through form.finish().
void TestUpdateVal() {
    FormRules form(VALUTA, QStringLiteral("test:updateval"));
    form.useTables({&VALUTA});
    form.setDuplicateKeyText(QStringLiteral("VAL:BY_ID"), QStringLiteral("По идентификатору"));
    form.keepSavedRecord();
    // The request is tested first, so a change or a deletion reserves nothing. An insert that gets
    // no number ends before a window appears.
    if (form.request() == Request::Insert &&
        !form.reserveNumber({QStringLiteral("VAL:BY_ID"), QStringLiteral("VAL:ID_VAL"), 255}))
        return form.finish();
    if (form.request() == Request::Delete) {
        form.deleteDialog();
        return form.finish();
    }
    Window w(buildForm, QStringLiteral("test:updateval"));
    FormWindow fw(w, form);
    fw.bindField(QStringLiteral("name"), QStringLiteral("VAL:NAME_VAL"), QStringLiteral("@s50"));
    fw.bindField(QStringLiteral("cel1"), QStringLiteral("VAL:CEL_1"), QStringLiteral("@s20"));
    fw.bindField(QStringLiteral("id"), QStringLiteral("VAL:ID_VAL"), QStringLiteral("@n3"));
    // A currency without a name could never be found in its list.
    fw.setFieldCheck(QStringLiteral("name"), [] { return !VALUTA->NAME_VAL.trimmed().isEmpty(); });
    // Lets Ctrl+' fill the name from the form completed before; the last test of this file depends
    // on it.
    fw.allowPreviousValue(QStringLiteral("name"));
    fw.open();
    // A true result from handle() means that the form is done. The list's loop in TestBrowseVal()
    // has no such exit and runs until its window is closed.
    for (const Event& e : w.events())
        if (fw.handle(e)) break;
    fw.close();
    form.finish();
}

// Body of the list's thread. The objects build on each other (view, list, window, controller), so
// the order of declaration matters: they are destroyed in reverse, each before what it refers to.
// The requested action is taken at the start, and the outcome is returned last, after the tables
// are released.
void TestBrowseVal() {
    BrowseView view(VALUTA);
    BrowseList list(view);
    list.setOwnRequest(TakeRequestedAction());
    TakenTables tables{&VALUTA};
    list.setColumns(kFormat, {QStringLiteral("VAL:NAME_VAL"), QStringLiteral("VAL:CEL_1")});
    list.addTab({.key = QStringLiteral("VAL:BY_NAME")});
    list.setForm([] { TestUpdateVal(); });
    // The ini section of the saved layout, which the first test reads back with getIni().
    list.setLayoutSection(QStringLiteral("test:val"));
    Window w(buildList, QStringLiteral("test:val"));
    ListControls controls;
    controls.restore = QStringLiteral("restoreFormat");
    controls.direction = QStringLiteral("direction");
    ListWindow lw(w, list, controls);
    lw.open();
    for (const Event& e : w.events()) lw.handle(e);
    lw.close();
    tables.release();
    ReturnOutcome(list.ownOutcome());
}

ListView* listControl() {
    return qobject_cast<ListView*>(findControl(QStringLiteral("list")));
}

// Gives 0 both for an empty list and for no list at all, so startList() checks separately that the
// window exists.
int shownRows() {
    ListView* t = listControl();
    return t && t->model() ? t->model()->rowCount() : 0;
}

// Needs the list to be on screen. The text is trimmed so that padding does not matter in
// comparisons.
QString cellText(int row, int column) {
    return listControl()->model()->index(row, column).data().toString().trimmed();
}

// Collects the first column of the rows in the view's model, which is the page on screen and not
// the whole table.
QStringList shownNames() {
    QStringList names;
    for (int r = 0; r < shownRows(); ++r) names << cellText(r, 0);
    return names;
}

// A missing list and a list without a selection both end up as row -1 and give an empty string.
QString selectedName() {
    ListView* t = listControl();
    const int r = t ? t->currentIndex().row() : -1;
    return r >= 0 ? cellText(r, 0) : QString();
}

// A control that cannot be found counts as not enabled.
bool enabled(const QString& control) {
    QWidget* c = findControl(control);
    return c && c->isEnabled();
}

class ListAndFormWindows : public ::testing::Test {
protected:
    // Ends the list's thread while data and answers still exist, since members are destroyed after
    // this body. A test that has closed the window and waited for the thread skips this.
    ~ListAndFormWindows() override {
        if (thread_ && threadAlive(thread_)) {
            closeWindow(findWindow(QStringLiteral("test:val")));
            runUntil([&] { return !threadAlive(thread_); });
        }
    }
    void startList() {
        thread_ = runOnNewThread(TestBrowseVal);
        ASSERT_NE(findWindow(QStringLiteral("test:val")), nullptr);
    }
    // An empty result means that the form is not open; the tests use it as their check for that.
    QString formCaption() const {
        Window* w = findWindow(QStringLiteral("test:updateval"));
        return w ? w->caption() : QString();
    }

    BrowseData data;
    Answers answers;
    int thread_ = 0;
};

TEST_F(ListAndFormWindows, AddingChangingAndDeletingThroughTheList) {
    startList();
    // An empty list has no record to change or remove, so of the three buttons only insert is
    // enabled.
    EXPECT_EQ(shownRows(), 0);
    EXPECT_TRUE(enabled(QStringLiteral("insert")));
    EXPECT_FALSE(enabled(QStringLiteral("change")));
    EXPECT_FALSE(enabled(QStringLiteral("remove")));

    pressKey(QStringLiteral("list"), Qt::Key_Insert);
    ASSERT_EQ(formCaption(), QStringLiteral("Добавление записи "));
    type(QStringLiteral("name"), QStringLiteral("Евро"));
    type(QStringLiteral("cel1"), QStringLiteral("евро"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(findWindow(QStringLiteral("test:updateval")), nullptr);
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Евро")});
    EXPECT_EQ(cellText(0, 1), QStringLiteral("евро"));
    EXPECT_TRUE(enabled(QStringLiteral("change")));

    press(QStringLiteral("insert"));
    type(QStringLiteral("name"), QStringLiteral("Доллар США"));
    press(QStringLiteral("ok"));
    // The list follows the name key, so the currency added second comes first. The new record also
    // becomes the selected one.
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("Доллар США"), QStringLiteral("Евро")}));
    EXPECT_EQ(selectedName(), QStringLiteral("Доллар США"));

    // Rows are counted from 1 here: row 2 is the one cellText() calls row 1, and holds the second
    // name of the list above.
    doubleClickRow(QStringLiteral("list"), 2);
    ASSERT_EQ(formCaption(), QStringLiteral("Изменение записи"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(findControl(QStringLiteral("name")))->text().trimmed(),
              QStringLiteral("Евро"));
    type(QStringLiteral("name"), QStringLiteral("Афгани"));
    press(QStringLiteral("ok"));
    // The renamed currency moved to the top of the order and stays selected.
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("Афгани"), QStringLiteral("Доллар США")}));
    EXPECT_EQ(selectedName(), QStringLiteral("Афгани"));

    // The answer is queued before the key is pressed, because the question, message 32, comes up
    // while the key is being handled.
    answers.push(Button::Yes);
    pressKey(QStringLiteral("list"), Qt::Key_Delete);
    EXPECT_EQ(answers.lastShown().number, 32);
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Доллар США")});

    closeWindow(findWindow(QStringLiteral("test:val")));
    // The thread must have ended before the ini file is read, as the layout is saved on the way
    // out. Both the current and the original format are expected, unchanged by the work in the
    // list.
    ASSERT_TRUE(runUntil([&] { return !threadAlive(thread_); }));
    EXPECT_EQ(getIni(u"test:val", u"?Browse:1", u"", LayoutIniPath), kFormat);
    EXPECT_EQ(getIni(u"test:val", u"?Browse:1:Original", u"", LayoutIniPath), kFormat);
}

TEST_F(ListAndFormWindows, ThePageHoldsOnlyTheRowsTheListShowsAndScrollsByKeys) {
    // The names are in key order and each has a first letter of its own, so a page is a plain
    // slice of this list and one typed letter picks one record.
    const QStringList names = {"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8", "I9"};
    for (int i = 0; i < names.size(); ++i) addCurrency(quint8(i + 1), names[i]);
    startList();
    const int shown = shownRows();
    // With all nine rows on the page nothing would scroll, and the checks below would prove
    // nothing.
    ASSERT_GE(shown, 2);
    ASSERT_LT(shown, names.size());
    EXPECT_EQ(shownNames(), names.mid(0, shown));

    pressKey(QStringLiteral("list"), Qt::Key_End);
    // The last page: with 4 rows shown, names.mid(5) is F6 to I9.
    EXPECT_EQ(shownNames(), names.mid(names.size() - shown));
    EXPECT_EQ(selectedName(), names.last());
    pressKey(QStringLiteral("list"), Qt::Key_Home);
    // Presses Down as many times as there are rows shown. With 4 rows, three presses reach D4 at
    // the bottom, and the fourth scrolls the page by one to B2 to E5 with E5 selected.
    for (int i = 1; i < shown + 1; ++i) pressKey(QStringLiteral("list"), Qt::Key_Down);
    EXPECT_EQ(shownNames(), names.mid(1, shown));
    EXPECT_EQ(selectedName(), names[shown]);

    // Typing walks the names by their first letter.
    pressKey(QStringLiteral("list"), Qt::Key_Home);
    pressKey(QStringLiteral("list"), Qt::Key_E);
    EXPECT_EQ(selectedName(), QStringLiteral("E5"));
}

TEST_F(ListAndFormWindows, ThePopupHidesAColumnAndTheRestoredFormatShowsItAgain) {
    addCurrency(1, QStringLiteral("Рубль"));
    startList();
    click(QStringLiteral("list"), Qt::RightButton);
    // The number in the popup entry is the column index from 0, so this hides the second column.
    choose(QStringLiteral("column:1"));
    EXPECT_TRUE(listControl()->isColumnHidden(1));
    click(QStringLiteral("list"), Qt::RightButton);
    choose(QStringLiteral("&Восстановить формат просмотра"));
    EXPECT_FALSE(listControl()->isColumnHidden(1));

    click(QStringLiteral("list"), Qt::RightButton);
    choose(kDirectionUp);
    // Choosing the direction turns the hidden button's caption over, so the caption names the
    // direction to be chosen next.
    EXPECT_EQ(findControl(QStringLiteral("direction"))->property("text").toString(),
              kDirectionDown);
}

TEST_F(ListAndFormWindows, TheFormRefusesWhatTheListCouldNeverShow) {
    startList();
    press(QStringLiteral("insert"));
    ASSERT_FALSE(formCaption().isEmpty());
    // The check set on the name field fails: the form stays open and the focus goes to that field.
    press(QStringLiteral("ok"));  // no name
    EXPECT_FALSE(formCaption().isEmpty());
    EXPECT_EQ(findWindow(QStringLiteral("test:updateval"))->focusedControl(),
              QStringLiteral("name"));

    // What does not fit the picture is refused where it is typed, and
    // stays there to be corrected.
    type(QStringLiteral("name"), QStringLiteral("Евро"));
    type(QStringLiteral("id"), QStringLiteral("x"));
    EXPECT_EQ(findWindow(QStringLiteral("test:updateval"))->focusedControl(), QStringLiteral("id"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(findControl(QStringLiteral("id")))->text().trimmed(),
              QStringLiteral("x"));

    // Cancel takes the reserved record away again.
    press(QStringLiteral("cancel"));
    EXPECT_TRUE(formCaption().isEmpty());
    EXPECT_EQ(shownRows(), 0);
    // An empty page alone would not show that the reserved record is gone, so the records of the
    // table itself are counted.
    VALUTA.open();
    EXPECT_EQ(VALUTA.records(), 0);
    VALUTA.close();
}

TEST_F(ListAndFormWindows, AFieldThatGetsTheFocusIsSelectedSoTypingReplacesIt) {
    addCurrency(1, QStringLiteral("Рубль"));
    startList();
    press(QStringLiteral("change"));
    ASSERT_EQ(formCaption(), QStringLiteral("Изменение записи"));
    auto entry = [](const char* name) {
        return qobject_cast<QLineEdit*>(findControl(QString::fromLatin1(name)));
    };
    // Empty text is ruled out, because an empty selection would equal it and the check would pass
    // without anything being selected.
    auto allSelected = [&](const char* name) {
        QLineEdit* e = entry(name);
        return e && e->hasFocus() && !e->text().isEmpty() && e->selectedText() == e->text();
    };
    // The form gives the focus to its first field; the user clicks further
    // down and back.
    EXPECT_TRUE(allSelected("name"));
    click(QStringLiteral("id"));
    EXPECT_TRUE(allSelected("id"));
    click(QStringLiteral("name"));
    EXPECT_TRUE(allSelected("name"));
    // A single key press leaves "E" alone in the field, which shows that the whole old name was
    // selected and replaced.
    pressKey(QStringLiteral("name"), Qt::Key_E, Qt::ShiftModifier);
    EXPECT_EQ(entry("name")->text(), QStringLiteral("E"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("E")});
}

TEST_F(ListAndFormWindows, CtrlQuoteCopiesTheFieldTheFormLastCompleted) {
    startList();
    press(QStringLiteral("insert"));
    // No form has been completed in this test yet, so there is no value to copy and the name stays
    // empty.
    pressKey(QStringLiteral("name"), Qt::Key_Apostrophe, Qt::ControlModifier);
    EXPECT_TRUE(
        qobject_cast<QLineEdit*>(findControl(QStringLiteral("name")))->text().trimmed().isEmpty());
    type(QStringLiteral("name"), QStringLiteral("Евро"));
    press(QStringLiteral("ok"));

    press(QStringLiteral("insert"));
    pressKey(QStringLiteral("name"), Qt::Key_Apostrophe, Qt::ControlModifier);
    EXPECT_EQ(qobject_cast<QLineEdit*>(findControl(QStringLiteral("name")))->text().trimmed(),
              QStringLiteral("Евро"));
    press(QStringLiteral("cancel"));
}

}  // namespace
}  // namespace vesk::test
