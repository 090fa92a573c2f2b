// What the payment-order and payment-request forms share: the kind of
// dispatch under the mouse, Ctrl+' over typed text, a sum too large for its
// field, and the own organization a currency brings.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>

#include "browse/form_rules.h"
#include "data/globals.h"
#include "data/tables.h"
#include "documents/update_treb.h"
#include "documents/update_vesk.h"
#include "documents_fixture.h"
#include "platform/fiber/scheduler.h"
#include "platform/ini/ini.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

using namespace test;

struct FormKind {
    const char* name;
    const char* procedure;
    void (*form)();
    storage::TableBase* table;
};

const FormKind kForms[] = {
    {"Orders", "UPDATE:VESK", UpdateVesk, &VESK_PORUCH},
    {"Requests", "UPDATE:TREB", UpdateTreb, &VESK_TREB},
};

class DocumentFormTest : public DocumentsTest, public ::testing::WithParamInterface<FormKind> {
protected:
    // A new document, as the list's "&Добавить" asks for it.
    void openNew() {
        const FormKind& k = GetParam();
        thread_ = runOnNewThread([k] {
            k.table->clear();
            RequestedAction.get() = Request::Insert;
            k.form();
        });
        form_ = findWindow(QString::fromLatin1(k.procedure));
        ASSERT_NE(form_, nullptr);
    }
    bool closed() const { return !threadAlive(thread_); }
    QString text(const char* control) const {
        return form_->text(QString::fromLatin1(control)).trimmed();
    }
    // The one stored document's field.
    Value stored(const char* field) const {
        Value v;
        storage::TableBase* table = GetParam().table;
        withTables({table}, [&] {
            table->setKey(table->key(QStringLiteral("BY_NOM")));
            if (table->next() == storage::NoError) v = table->value(QString::fromLatin1(field));
        });
        return v;
    }
    // Types into the entry as the user does, without leaving it.
    void typeWithoutLeaving(const char* control, const QString& typed) {
        auto* entry = form_->control<QLineEdit>(QString::fromLatin1(control));
        ASSERT_NE(entry, nullptr);
        entry->setFocus();
        runUntilIdle();
        entry->selectAll();
        for (const QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(entry, &press);
        }
        runUntilIdle();
    }

    int thread_ = 0;
    Window* form_ = nullptr;
};

// A click with the mouse on an entry of the drop list's open list.
void clickChoice(QComboBox* box, int index) {
    box->showPopup();
    runUntilIdle();
    QAbstractItemView* view = box->view();
    const QPoint at = view->visualRect(view->model()->index(index, 0)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }
    runUntilIdle();
}

TEST_P(DocumentFormTest, TheKindOfDispatchTakesAMouseChoice) {
    openNew();
    auto* box = form_->control<QComboBox>(QStringLiteral("kind"));
    ASSERT_NE(box, nullptr);
    for (int choice : {2, 1}) {  // ЭЛЕКТРОННО, then ТЕЛЕГРАФОМ
        const QString chosen = box->itemText(choice).trimmed();
        SCOPED_TRACE(chosen.toStdString());
        clickChoice(box, choice);
        EXPECT_EQ(text("kind"), chosen);
        // Another field taking the focus leaves the choice as it was made.
        click(QStringLiteral("kod"));
        EXPECT_EQ(text("kind"), chosen);
    }
    press(QStringLiteral("ok"));
    ASSERT_TRUE(closed());
    EXPECT_EQ(stored("VID_VESKEG").toString().trimmed(), "ТЕЛЕГРАФОМ");
}

TEST_P(DocumentFormTest, CtrlQuoteOverTypedTextShowsTheCopyAndKeepsIt) {
    openNew();
    type(QStringLiteral("kod"), QStringLiteral("K7"));
    press(QStringLiteral("ok"));
    ASSERT_TRUE(closed());
    withTables({GetParam().table}, [&] { GetParam().table->empty(); });

    openNew();
    typeWithoutLeaving("kod", QStringLiteral("ZZ"));
    EXPECT_EQ(text("kod"), "ZZ");
    pressKey(QStringLiteral("kod"), Qt::Key_Apostrophe, Qt::ControlModifier);
    EXPECT_EQ(text("kod"), "K7");
    // Leaving the field takes what it shows, not what was typed before.
    click(QStringLiteral("rezPole"));
    EXPECT_EQ(text("kod"), "K7");
    press(QStringLiteral("ok"));
    ASSERT_TRUE(closed());
    EXPECT_EQ(stored("KOD").toString().trimmed(), "K7");
}

TEST_P(DocumentFormTest, ANumberTooLargeForItsFieldIsRefusedNeverReplaced) {
    struct Case {
        const char* control;
        const char* tooLarge;  // wider than the picture, or beyond the field's type
        const char* fits;
        const char* shown;
        const char* field;
        qint64 stored;  // in hundredths for the sum
    };
    const Case cases[] = {
        {"sum", "999999999999999.99", "999999999.99", "999,999,999.99", "SUMMA1", 99999999999},
        {"number", "9999999999", "4294967295", "4,294,967,295", "NOM", 4294967295},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        openNew();
        const QString control = QString::fromLatin1(c.control);
        type(control, QString::fromLatin1(c.tooLarge));
        // Refused: the text stays for correction and keeps the focus.
        EXPECT_EQ(text(c.control), c.tooLarge);
        EXPECT_EQ(form_->focusedControl(), control);
        // OK refuses it too, and stores nothing else in its place.
        press(QStringLiteral("ok"));
        ASSERT_FALSE(closed());
        EXPECT_EQ(text(c.control), c.tooLarge);
        EXPECT_EQ(form_->focusedControl(), control);
        type(control, QString::fromLatin1(c.fits));
        EXPECT_EQ(text(c.control), c.shown);
        press(QStringLiteral("ok"));
        ASSERT_TRUE(closed());
        const Value v = stored(c.field);
        EXPECT_EQ(
            c.field == std::string("SUMMA1") ? (v.toDecimal() * Decimal(100)).toInt64() : v.toInt(),
            c.stored);
        withTables({GetParam().table}, [&] { GetParam().table->empty(); });
    }
}

TEST_P(DocumentFormTest, CancelUnderTheMouseWorksWhileAFieldIsRefused) {
    openNew();
    type(QStringLiteral("sum"), QStringLiteral("999999999999999.99"));
    ASSERT_EQ(form_->focusedControl(), "sum");
    click(QStringLiteral("cancel"));
    EXPECT_TRUE(closed());
    EXPECT_TRUE(stored("NOM").isBlank());
}

TEST_P(DocumentFormTest, ASettingsRowNamingNoOrganizationLeavesTheUsersChoice) {
    setSettingsRow(2, 0);
    openNew();
    press(QStringLiteral("findSelf"));
    ASSERT_NE(findWindow(QStringLiteral("SELECT:SELF")), nullptr);
    selectRow(QStringLiteral("list"), 1);  // "ООО Свои валюты"
    press(QStringLiteral("select"));
    EXPECT_EQ(text("selfName"), "ООО Свои валюты");
    type(QStringLiteral("currency"), QStringLiteral("Доллар США"));
    EXPECT_EQ(text("selfName"), "ООО Свои валюты");
    press(QStringLiteral("ok"));
    ASSERT_TRUE(closed());
    EXPECT_EQ(stored("ID_VAL").toInt(), 2);
    EXPECT_EQ(stored("ID_SELF").toInt(), qint64(kOwnCurrency));
}

TEST_P(DocumentFormTest, APurposeBeingTypedSurvivesALookup) {
    openNew();
    type(QStringLiteral("prim"), QStringLiteral("Аренда за май"));
    press(QStringLiteral("findOrg"));
    ASSERT_NE(findWindow(QStringLiteral("SELECT:ORG")), nullptr);
    selectRow(QStringLiteral("list"), 1);
    press(QStringLiteral("select"));
    EXPECT_EQ(text("prim"), "Аренда за май");
    press(QStringLiteral("ok"));
    ASSERT_TRUE(closed());
    EXPECT_EQ(stored("PRIM").toString().trimmed(), "Аренда за май");
}

INSTANTIATE_TEST_SUITE_P(DocumentForms, DocumentFormTest, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

using namespace test;

// The forms inside the frame's area, as the program shows them.
class FormInFrameTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        area_.resize(1000, 700);
        area_.show();
        setMdiArea(&area_);
    }
    void TearDown() override {
        setMdiArea(nullptr);
        DocumentsTest::TearDown();
    }
    // Opens a new order and returns its window's size, then cancels it.
    QSize newOrderSize(bool* maximized = nullptr) {
        const int thread = runOnNewThread([] {
            VESK_PORUCH.clear();
            RequestedAction.get() = Request::Insert;
            UpdateVesk();
        });
        Window* form = findWindow(QStringLiteral("UPDATE:VESK"));
        if (!form) return {};
        if (maximized) *maximized = form->isMaximized();
        const QSize normal = form->isMaximized() ? QSize() : form->geometry().size();
        press(QStringLiteral("cancel"));
        runUntil([&] { return !threadAlive(thread); });
        return normal;
    }
    QString stored(const char* key) const {
        return getIni(u"UPDATE:VESK", QString::fromLatin1(key), u"", LayoutIniPath);
    }

    QMdiArea area_;
};

TEST_F(FormInFrameTest, AFormOpenedOverAMaximizedListKeepsItsDesignedSize) {
    const QSize designed = newOrderSize();
    ASSERT_TRUE(designed.isValid());
    ASSERT_LT(designed.width(), 1000);
    deleteIniSection(u"UPDATE:VESK", LayoutIniPath);

    // A list maximized in the frame: the form opens over it as MDI does.
    Window list([](QWidget* root) { root->resize(300, 200); }, QStringLiteral("browse:vesk"));
    list.open();
    list.setMaximized(true);
    ASSERT_TRUE(list.isMaximized());
    bool maximized = false;
    newOrderSize(&maximized);
    list.close();
    // What is stored is the form's own normal size, never the frame's.
    EXPECT_EQ(stored("Width").toInt(), designed.width());
    EXPECT_EQ(stored("Height").toInt(), designed.height());
    EXPECT_EQ(stored("Maximize"), maximized ? "Yes" : "No");

    // Opened again with nothing maximized, it has its designed size.
    putIni(u"UPDATE:VESK", u"Maximize", u"No", LayoutIniPath);
    EXPECT_EQ(newOrderSize(), designed);
}

TEST_F(FormInFrameTest, AStoredSizeLargerThanTheFrameIsCutToTheFrame) {
    putIni(u"UPDATE:VESK", u"XPosit", u"40", LayoutIniPath);
    putIni(u"UPDATE:VESK", u"YPosit", u"30", LayoutIniPath);
    putIni(u"UPDATE:VESK", u"Width", u"2400", LayoutIniPath);
    putIni(u"UPDATE:VESK", u"Height", u"1900", LayoutIniPath);
    const QSize size = newOrderSize();
    EXPECT_LE(size.width(), area_.viewport()->width());
    EXPECT_LE(size.height(), area_.viewport()->height());
}

}  // namespace
}  // namespace vesk
