// The organization directory "browse:org": name order, the search entry,
// the bank data beside the list, an empty directory and "Печать".
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTableView>

#include "data/globals.h"
#include "data/tables.h"
#include "directories/directories.h"
#include "directories_support.h"
#include "platform/fiber/procedures.h"
#include "platform/fiber/scheduler.h"
#include "platform/ui/window.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

// Returns while the directory is still running on its new thread, with its window open. The result
// is null when no such window is found, so callers assert it before use.
Window* openDirectory() {
    runOnNewThread([] { BrowseOrg(); });
    return findWindow(QStringLiteral("browse:org"));
}

// Null when the control is missing or is no table view, since qobject_cast passes a null pointer
// through.
QAbstractItemModel* listModel() {
    auto* view = qobject_cast<QTableView*>(findControl(QStringLiteral("list")));
    return view ? view->model() : nullptr;
}

// Added in the order 4, 2, 3, 5, while the list by name shows Альфа (2), Бета (3), Гамма (4),
// Дельта (5) in rows 1 to 4. Only Альфа has self set to 1, and Дельта is stored without INN and
// account.
void addFour() {
    addOrganization(4, QStringLiteral("Гамма"), 0, QStringLiteral("7700000004"),
                    QStringLiteral("40702810000000000004"));
    addOrganization(2, QStringLiteral("Альфа"), 1, QStringLiteral("7700000002"),
                    QStringLiteral("40702810000000000002"));
    addOrganization(3, QStringLiteral("Бета"), 0, QStringLiteral("7700000003"),
                    QStringLiteral("40702810000000000003"));
    addOrganization(5, QStringLiteral("Дельта"), 0);
}

TEST(BrowseOrg, ListsByNameWithTheBankDataOfTheCurrentOrganization) {
    // Has to come before any record is added: its constructor closes the helper tables and resets
    // the program state to a fresh folder.
    DirectoryData data;
    addFour();
    Window* w = openDirectory();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Просмотр справочника организаций"));
    EXPECT_EQ(listColumn(QStringLiteral("list")),
              (QStringList{QStringLiteral("Альфа"), QStringLiteral("Бета"), QStringLiteral("Гамма"),
                           QStringLiteral("Дельта")}));
    QAbstractItemModel* model = listModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Адрес"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Расчетный счет"));
    // This role belongs to the list's own model; on column 0 it gives a title that is separate
    // from the column's caption.
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::UserRole + 2).toString(),
              QStringLiteral("Атрибуты организации"));
    // Model rows count from 0, so this is Альфа, the one organization stored with self 1. Its text
    // colour and its picture are checked on the first cell.
    EXPECT_EQ(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(),
              QColor(0, 128, 128));
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::DecorationRole).isNull());
    EXPECT_EQ(model->data(model->index(1, 2)).toString(), QStringLiteral("7700000003"));

    // selectRow() counts from 1, unlike the model: row 3 is Гамма, so the fields beside the list
    // must show id 4 and the account ending in 4.
    selectRow(QStringLiteral("list"), 3);
    // VESK_LOOK_DIR keeps a picture of the window for a look.
    if (qEnvironmentVariableIsSet("VESK_LOOK_DIR"))
        w->frameWidget()->grab().save(qEnvironmentVariable("VESK_LOOK_DIR") +
                                      QStringLiteral("/browse_org.png"));
    EXPECT_EQ(w->text(QStringLiteral("id")), QStringLiteral("4"));
    EXPECT_EQ(w->text(QStringLiteral("rc")), QStringLiteral("40702810000000000004"));
    EXPECT_TRUE(w->enabled(QStringLiteral("change")));
    press(QStringLiteral("close"));
    EXPECT_EQ(findWindow(QStringLiteral("browse:org")), nullptr);
}

TEST(BrowseOrg, TypingOnTheListSearchesByName) {
    DirectoryData data;
    addFour();
    Window* w = openDirectory();
    ASSERT_NE(w, nullptr);
    // The character is sent to the list and not to the entry, yet it must turn up in the entry as
    // the start of the search.
    typeCharacter(QStringLiteral("list"), QChar(u'Г'));
    EXPECT_EQ(w->text(QStringLiteral("search")), QStringLiteral("Г"));
    type(QStringLiteral("search"), QStringLiteral("Ви"));  // between Бета and Гамма
    // No name begins with "Ви", so the list goes to the next name in order, Гамма in row 3. The
    // search ends with an empty entry and the focus on the list, ready for another one.
    EXPECT_EQ(w->selectedRow(QStringLiteral("list")), 3);
    EXPECT_EQ(w->text(QStringLiteral("search")), QString()) << "the entry is empty again";
    EXPECT_EQ(w->focusedControl(), QStringLiteral("list"));
    closeWindow(w);
}

TEST(BrowseOrg, AnEmptyDirectoryOffersOnlyInsert) {
    DirectoryData data;
    Window* w = openDirectory();
    ASSERT_NE(w, nullptr);
    // These controls need an existing record; inserting and printing do not.
    for (const char* c : {"search", "change", "remove", "direction"})
        EXPECT_FALSE(w->enabled(QString::fromLatin1(c))) << c;
    EXPECT_TRUE(w->enabled(QStringLiteral("insert")));
    EXPECT_TRUE(w->enabled(QStringLiteral("print")));
    press(QStringLiteral("insert"));
    Window* form = findWindow(QStringLiteral("UPDATE:ORG"));
    ASSERT_NE(form, nullptr);
    type(QStringLiteral("name"), QStringLiteral("Новая"));
    press(QStringLiteral("ok"));
    // The first record fills the list and enables the controls in the window that was open all
    // along, with no need to reopen it.
    EXPECT_EQ(listColumn(QStringLiteral("list")), QStringList{QStringLiteral("Новая")});
    EXPECT_TRUE(w->enabled(QStringLiteral("change")));
    EXPECT_TRUE(w->enabled(QStringLiteral("search")));
    closeWindow(w);
}

TEST(BrowseOrg, PrintStartsAReportManagerOnAThreadOfItsOwnEachTime) {
    DirectoryData data;
    addFour();
    // Being static, it needs no capture, so the registered procedure holds no reference to a local
    // that dies with the test. It also outlives a single run, hence the clear().
    static std::vector<int> threads;
    threads.clear();
    // The report manager waits in a window of its own, as the real one does.
    registerProcedure(QStringLiteral("Report:Manager:Org"), [] {
        threads.push_back(currentThread());
        Window m([](QWidget*) {}, QStringLiteral("Report:Manager:Org"));
        // The loop handles nothing; it just keeps the thread alive until its window is closed.
        for (const Event& e : m.events()) (void)e;
    });
    Window* w = openDirectory();
    ASSERT_NE(w, nullptr);
    press(QStringLiteral("print"));
    // The first press opened another window, so the directory is made active again before its
    // button is pressed a second time.
    activate(w);
    press(QStringLiteral("print"));
    // Both managers are still waiting in their loops, so the two numbers belong to threads that
    // are alive at the same time.
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_NE(threads[0], threads[1]);
    EXPECT_NE(threads[0], w->thread());
    // The list stays usable meanwhile.
    activate(w);
    selectRow(QStringLiteral("list"), 2);
    EXPECT_EQ(w->text(QStringLiteral("id")), QStringLiteral("3"));
    // Closing the windows ends both loops, so no manager thread is left waiting when the test's
    // data folder goes away.
    for (Window* m : Window::allOpenWindows())
        if (m->name() == QStringLiteral("Report:Manager:Org")) closeWindow(m);
    closeWindow(w);
}

}  // namespace
}  // namespace vesk::test
