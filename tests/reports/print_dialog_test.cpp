// The print dialog "Печать" driven as the user drives it.
#include "reports/preview/print_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <climits>

#include "platform/ui/window.h"
#include "print_fixture.h"
#include "reports/model/local_text.h"
#include "support/answers.h"
#include "support/data_folder.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

// Opens ReportPrintDialog on a thread of its own, works its controls through the driver, and
// checks the returned number, the choices written back to choices_ and, where one is made, the
// PDF. A test fills choices_ before open(), which stores the window in dialog_; that pointer is of
// use only while the dialog is open. Replies to file and message questions are queued in answers_
// before the press that raises them. TearDown expects the dialog to be closed, because the other
// thread works on members of the fixture.
class PrintDialogTest : public ::testing::Test {
protected:
    // Gives each test freshly reset report values, on top of which it can set its own, as the
    // English one does.
    void SetUp() override { ResetReportValues(); }
    void TearDown() override {
        // ReportLanguage outlives the fixture, so it is left at one value whatever the test used.
        ReportLanguage = QStringLiteral("English");
        EXPECT_EQ(findWindow(QStringLiteral("ReportPrintDialog")), nullptr);
    }
    // Opens the dialog on a thread of its own; `result` is set when it returns.
    void open(const QStringList& pages) {
        // -1 stands for a dialog that has not returned yet. Accepting gives 1; cancelling, closing
        // the window or a failed print gives 0.
        result_ = -1;
        // The page list is copied into the lambda because open() returns before the dialog does.
        // The choices and the printer are shared, so the test can read what the dialog wrote to
        // them.
        runOnNewThread([this, pages] { result_ = ReportPrintDialog(choices_, pages, printer_); });
        dialog_ = findWindow(QStringLiteral("ReportPrintDialog"));
        ASSERT_NE(dialog_, nullptr);
    }
    bool stillOpen() const { return findWindow(QStringLiteral("ReportPrintDialog")) != nullptr; }

    DataFolder folder_;
    Answers answers_;
    PrintChoices choices_;
    QPrinter printer_{QPrinter::HighResolution};
    Window* dialog_ = nullptr;
    int result_ = -1;
};

TEST_F(PrintDialogTest, PrintsTheTypedOddPagesTwiceCollatedToAFile) {
    const QStringList pages = makePageFiles(folder_.path(), 8);
    choices_.reportName = QStringLiteral("Реестр платежных поручений");
    open(pages);
    EXPECT_EQ(dialog_->caption(), QStringLiteral("Печать"));
    EXPECT_EQ(dialog_->text(QStringLiteral("reportName")), choices_.reportName);
    EXPECT_EQ(dialog_->text(QStringLiteral("pageCount")), QStringLiteral("8"));
    EXPECT_EQ(dialog_->focusedControl(), QStringLiteral("copies"));
    EXPECT_FALSE(dialog_->enabled(QStringLiteral("collate")));
    EXPECT_FALSE(dialog_->enabled(QStringLiteral("pagesString")));

    type(QStringLiteral("copies"), QStringLiteral("2"));
    EXPECT_TRUE(dialog_->enabled(QStringLiteral("collate")));
    // Collation starts switched off here, so this press turns it on.
    press(QStringLiteral("collate"));
    selectRow(QStringLiteral("parity"), 2);  // "Нечетные страницы"
    press(QStringLiteral("printToFile"));
    press(QStringLiteral("somePages"));
    EXPECT_TRUE(dialog_->enabled(QStringLiteral("pagesString")));
    type(QStringLiteral("pagesString"), QStringLiteral("1,3,5-12"));
    const QString pdf = folder_.file(QStringLiteral("реестр.pdf"));
    // Pressing ok asks for the output file, so the path has to be waiting by then.
    answers_.pushPath(pdf);
    press(QStringLiteral("ok"));

    EXPECT_EQ(result_, 1);
    EXPECT_EQ(answers_.lastShown().kind, Question::SaveFile);
    EXPECT_EQ(answers_.lastShown().caption, QStringLiteral("Укажите выходной файл"));
    // The list 1,3,5-12 cut to the 8 pages gives 1, 3 and 5 to 8; the odd ones are 1, 3, 5 and 7,
    // and collation repeats that run as a whole.
    EXPECT_EQ(pdfPageNumbers(pdf), (QList<int>{1, 3, 5, 7, 1, 3, 5, 7}));
    EXPECT_EQ(choices_.copies, 2);
    EXPECT_TRUE(choices_.collateCopies);
    EXPECT_EQ(choices_.pagesOption, QStringLiteral("Страницы:"));
    // The choices keep the ranges as typed, 5-12 included, although the report ends at page 8. The
    // cut is made when the pages are printed.
    EXPECT_EQ(choices_.pageRanges, (QList<PageRange>{{1, 1}, {3, 3}, {5, 12}}));
    EXPECT_EQ(choices_.parity, Parity::Odd);
    EXPECT_TRUE(choices_.printToFile);
    EXPECT_EQ(choices_.printToFileName, pdf);
}

TEST_F(PrintDialogTest, ARefusedListKeepsTheDialogWithTheCursorOnTheFault) {
    struct Case {
        const char* list;
        int cursor;  // -1: wherever it was
    };
    // The first two hold a character refused at position 2, counted from 0: the second comma and
    // the letter. The others have no such character but still give no range: 5-3 runs backwards, 0
    // is no page, 1,3- lacks its end and the last is empty. For these the cursor is not checked.
    const Case cases[] = {{"1,,3", 2}, {"12a", 2}, {"5-3", -1}, {"0", -1}, {"1,3-", -1}, {"", -1}};
    const QStringList pages = makePageFiles(folder_.path(), 3);
    open(pages);
    press(QStringLiteral("somePages"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        type(QStringLiteral("pagesString"), QString::fromUtf8(c.list));
        press(QStringLiteral("ok"));
        // ASSERT, because the checks that follow use dialog_, which needs the dialog to be open.
        ASSERT_TRUE(stillOpen());
        EXPECT_EQ(dialog_->focusedControl(), QStringLiteral("pagesString"));
        if (c.cursor >= 0) {
            EXPECT_EQ(dialog_->control<QLineEdit>(QStringLiteral("pagesString"))->cursorPosition(),
                      c.cursor);
        }
    }
    press(QStringLiteral("cancel"));
    EXPECT_EQ(result_, 0);
    // A refused list is answered by the focus and the cursor alone; no message or file question
    // comes up.
    EXPECT_TRUE(answers_.shown().isEmpty());
}

TEST_F(PrintDialogTest, AChoiceOfNoPageOfTheReportIsToldAndTheDialogStays) {
    struct Case {
        const char* list;
        int parity;  // row of the parity list
    };
    // Three pages: pages past the last, and the even pages of page 3 alone.
    const Case cases[] = {{"7-9", 1}, {"3,12", 3}};
    const QStringList pages = makePageFiles(folder_.path(), 3);
    open(pages);
    press(QStringLiteral("printToFile"));
    press(QStringLiteral("somePages"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        type(QStringLiteral("pagesString"), QString::fromUtf8(c.list));
        selectRow(QStringLiteral("parity"), c.parity);
        // Answers the message that ok is about to raise.
        answers_.push(Button::OK);
        press(QStringLiteral("ok"));
        ASSERT_TRUE(stillOpen());
        EXPECT_EQ(answers_.lastShown().kind, Question::Message);
        EXPECT_EQ(answers_.lastShown().text, QStringLiteral("Не выбрано ни одной страницы"));
        EXPECT_EQ(dialog_->focusedControl(), QStringLiteral("pagesString"));
    }
    // No file was asked for while nothing could be printed.
    for (const Question& q : answers_.shown()) EXPECT_NE(q.kind, Question::SaveFile);

    // Page 7 does not exist in a report of three, yet page 2 does. One page left to print is
    // enough for the dialog to accept the list.
    type(QStringLiteral("pagesString"), QStringLiteral("2,7"));
    // The last case left the even pages selected; row 1 goes back to all pages.
    selectRow(QStringLiteral("parity"), 1);
    const QString pdf = folder_.file(QStringLiteral("out.pdf"));
    answers_.pushPath(pdf);
    press(QStringLiteral("ok"));
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(pdfPageNumbers(pdf), (QList<int>{2}));
}

// With an empty page list the dialog does not print: ok stores the choices and returns 1, with no
// message about missing pages.
TEST_F(PrintDialogTest, BeforePrintingOnlyTheChoicesAreKept) {
    open({});
    EXPECT_EQ(dialog_->text(QStringLiteral("pageCount")), QStringLiteral("0"));
    type(QStringLiteral("copies"), QStringLiteral("3"));
    press(QStringLiteral("ok"));
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(choices_.copies, 3);
    EXPECT_EQ(choices_.pagesOption, QStringLiteral("Все"));
    // Every page that the print is going to make.
    EXPECT_EQ(choices_.pageRanges, (QList<PageRange>{{1, INT_MAX}}));
    EXPECT_TRUE(answers_.shown().isEmpty());
}

TEST_F(PrintDialogTest, ACancelledFileChoiceKeepsTheDialogOpen) {
    const QStringList pages = makePageFiles(folder_.path(), 2);
    open(pages);
    press(QStringLiteral("printToFile"));
    answers_.pushCancel();
    press(QStringLiteral("ok"));
    EXPECT_TRUE(stillOpen());
    // The dialog has not returned, so result_ still holds the value set by open().
    EXPECT_EQ(result_, -1);
    closeWindow(dialog_);
    EXPECT_EQ(result_, 0);
}

TEST_F(PrintDialogTest, CopiesBackToOneDisableCollation) {
    open({});
    type(QStringLiteral("copies"), QStringLiteral("4"));
    EXPECT_TRUE(dialog_->enabled(QStringLiteral("collate")));
    // Goes from 4 copies to 3, still more than one, so collation stays enabled until 1 is typed.
    pressKey(QStringLiteral("copies"), Qt::Key_Down);
    EXPECT_TRUE(dialog_->enabled(QStringLiteral("collate")));
    type(QStringLiteral("copies"), QStringLiteral("1"));
    EXPECT_FALSE(dialog_->enabled(QStringLiteral("collate")));
    pressKey({}, Qt::Key_Escape);
    EXPECT_EQ(result_, 0);
}

TEST_F(PrintDialogTest, APageThatCannotBeReadIsReportedNotPrinted) {
    QStringList pages = makePageFiles(folder_.path(), 2);
    // The name stays in the list while its file is gone, so the failure comes up during printing.
    QFile::remove(pages.at(1));
    open(pages);
    press(QStringLiteral("printToFile"));
    // Two replies in the order they are needed: the output file first, then the message about the
    // failure. Although ok was pressed and the dialog closes, the result is 0.
    answers_.pushPath(folder_.file(QStringLiteral("out.pdf")));
    answers_.push(Button::OK);
    press(QStringLiteral("ok"));
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(answers_.lastShown().kind, Question::Message);
    EXPECT_TRUE(answers_.lastShown().text.startsWith(QStringLiteral("Отчет не напечатан")));
}

TEST_F(PrintDialogTest, EnglishTextsComeFromTheTextLookup) {
    ReportLanguage = QStringLiteral("English");
    open({});
    EXPECT_EQ(dialog_->caption(), QStringLiteral("Print Dialog"));
    EXPECT_EQ(dialog_->text(QStringLiteral("somePages")), QStringLiteral("Pages:"));
    // itemText counts from 0, so index 2 is the entry that selectRow reaches as row 3.
    EXPECT_EQ(dialog_->control<QComboBox>(QStringLiteral("parity"))->itemText(2),
              QStringLiteral("Even page numbers"));
    press(QStringLiteral("cancel"));
}

}  // namespace
}  // namespace vesk::test
