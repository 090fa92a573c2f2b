// Printing through real CUPS queues, the way a user's printer is reached: a
// private CUPS server with PDF queues, pages sent through Qt Print Support,
// and the PDF a queue wrote read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "platform/ui/window.h"
#include "print_fixture.h"
#include "reports/model/local_text.h"
#include "reports/preview/print_dialog.h"
#include "reports/preview/print_pages.h"
#include "support/answers.h"
#include "support/driver.h"
#include "support/private_cups.h"

namespace vesk::test {
namespace {

// A private server with the queues a test adds; Qt sees only these.
class PrintThroughCups : public ::testing::Test {
protected:
    void SetUp() override {
        const QString missing = PrivateCups::missing();
        if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        // Set before Qt Print Support first asks for a printer (each test
        // runs in a process of its own).
        QString why;
        ASSERT_TRUE(cups_.start(&why)) << why.toStdString();
    }
    void TearDown() override { cups_.stop(); }

    // Adds a PDF queue; its printer as Qt sees it.
    QPrinterInfo addQueue(const QString& name) {
        QString why;
        EXPECT_TRUE(cups_.addPdfQueue(name, &why)) << why.toStdString();
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        EXPECT_FALSE(info.isNull())
            << "Qt does not see the queue; printers: "
            << QPrinterInfo::availablePrinterNames().join(u',').toStdString();
        return info;
    }

    PrivateCups cups_;
};

TEST_F(PrintThroughCups, TwoCollatedCopiesOfThePagesReachThePdfQueue) {
    const QPrinterInfo info = addQueue(QStringLiteral("PDF"));
    ASSERT_FALSE(info.isNull());
    PrivateCups& cups = cups_;

    QTemporaryDir pagesDir;
    const QStringList pages = makePageFiles(pagesDir.path(), 3);
    ASSERT_EQ(pages.size(), 3);

    const QString folder = PrivateCups::pdfDriverOutFolder(QStringLiteral("PDF"));
    const bool folderExisted = QFileInfo::exists(folder);
    const QString title = QStringLiteral("vesk%1").arg(QRandomGenerator::global()->generate(), 8,
                                                       16, QLatin1Char('0'));

    QPrinter printer(info, QPrinter::HighResolution);
    PrintChoices choices;
    choices.reportName = title;
    choices.copies = 2;
    choices.collateCopies = true;
    choices.pageRanges = {{1, 3}};
    QString error;
    ASSERT_EQ(PrintPageImages(choices, pages, printer, &error), 3) << error.toStdString();
    EXPECT_EQ(printer.printerName(), QStringLiteral("PDF"));  // the user's printer stays

    const QString written = cups.waitForJobFile(folder, title);
    ASSERT_FALSE(written.isEmpty()) << "no PDF in " << folder.toStdString() << "\n"
                                    << cups.log().toStdString();
    // The queue turns the job into PostScript and back: the text keeps its
    // look but not its characters, so the sheets are told by their marks.
    EXPECT_EQ(pdfPageMarks(written), (QList<int>{1, 2, 3, 1, 2, 3}));

    QFile::remove(written);
    if (!folderExisted) QDir().rmdir(folder);
}

TEST_F(PrintThroughCups, ThePrinterInUseShowsOnThePrinterButton) {
    const QPrinterInfo pdf = addQueue(QStringLiteral("PDF"));
    ASSERT_FALSE(addQueue(QStringLiteral("Office")).isNull());
    ASSERT_FALSE(pdf.isNull());
    ReportLanguage = QStringLiteral("Russian");
    Answers answers;
    QPrinter printer(pdf, QPrinter::HighResolution);
    PrintChoices choices;
    int result = -1;
    runOnNewThread([&] { result = ReportPrintDialog(choices, {}, printer); });
    Window* dialog = findWindow(QStringLiteral("ReportPrintDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text(QStringLiteral("printerButton")), QStringLiteral("PDF"));

    answers.pushPrinter(QStringLiteral("Office"));
    press(QStringLiteral("printerButton"));
    EXPECT_EQ(answers.lastShown().kind, Question::Printer);
    EXPECT_EQ(printer.printerName(), QStringLiteral("Office"));
    EXPECT_EQ(dialog->text(QStringLiteral("printerButton")), QStringLiteral("Office"));

    // Changed elsewhere: the button follows within a timer interval.
    printer.setPrinterName(QStringLiteral("PDF"));
    EXPECT_TRUE(runUntil(
        [&] { return dialog->text(QStringLiteral("printerButton")) == QStringLiteral("PDF"); }));
    press(QStringLiteral("cancel"));
    EXPECT_EQ(result, 0);
    ReportLanguage = QStringLiteral("English");
}

}  // namespace
}  // namespace vesk::test
