// Printing page files to a PDF file through the printer, read back as text.
#include "reports/preview/print_pages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>

#include "print_fixture.h"
#include "support/data_folder.h"

namespace vesk::test {
namespace {

// Prints page files to PDFs and reads the page labels back to see which sheets came out and in
// what order. The table rows go through PrintPageImages, which works out the pages from the
// choices, returns how many it sent, or -1 with a text in error, and leaves the caller's printer
// as it was. The last test calls printPageFiles, which prints a ready list on the very printer it
// is given.
struct FileCase {
    const char* name;
    const char* pageList;  // empty: all pages
    Parity parity;
    int copies;
    bool collate;
    QList<int> sheets;  // page labels in the PDF, in order
};

class PrintToFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(PrintToFile, ChosenPagesInOrder) {
    const FileCase& c = GetParam();
    DataFolder folder;
    const QStringList pages = makePageFiles(folder.path(), 6);
    ASSERT_EQ(pages.size(), 6);
    PrintChoices choices;
    choices.reportName = QStringLiteral("Реестр");
    choices.copies = quint16(c.copies);
    choices.collateCopies = c.collate;
    choices.parity = c.parity;
    // The row with an empty list means all six pages and gets the range 1-6 directly, without the
    // parser.
    choices.pageRanges =
        *c.pageList ? parsePageRanges(QString::fromUtf8(c.pageList)) : QList<PageRange>{{1, 6}};
    choices.printToFile = true;
    choices.printToFileName = folder.file(QStringLiteral("out.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // Noted before the job, because rows such as Collated ask for two copies, and those settings
    // must not remain on the caller's printer.
    const int copies = printer.copyCount();
    const bool collate = printer.collateCopies();
    QString error;
    const int sent = PrintPageImages(choices, pages, printer, &error);
    if (c.sheets.isEmpty()) {
        // Nothing selected is told, not printed as nothing.
        EXPECT_EQ(sent, -1);
        EXPECT_EQ(error, QStringLiteral("Не выбрано ни одной страницы"));
    } else {
        // The returned number counts the chosen pages once, whatever the copies: pages 2-3 in two
        // copies make four sheets and return 2.
        EXPECT_EQ(sent, c.sheets.size() / c.copies) << error.toStdString();
    }
    EXPECT_EQ(pdfPageNumbers(choices.printToFileName), c.sheets);
    // The file has to exist exactly when sheets are expected, so a refused job leaves no file
    // behind.
    EXPECT_EQ(QFile::exists(choices.printToFileName), !c.sheets.isEmpty());
    // The printer the job was made from keeps its own settings.
    EXPECT_TRUE(printer.outputFileName().isEmpty());
    EXPECT_EQ(printer.copyCount(), copies);
    EXPECT_EQ(printer.collateCopies(), collate);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintToFile,
    ::testing::Values(FileCase{"All", "", Parity::All, 1, false, {1, 2, 3, 4, 5, 6}},
                      FileCase{"List", "1,3,5-12", Parity::All, 1, false, {1, 3, 5, 6}},
                      FileCase{"Odd", "1-6", Parity::Odd, 1, false, {1, 3, 5}},
                      FileCase{"Even", "1-6", Parity::Even, 1, false, {2, 4, 6}},
                      FileCase{"Collated", "2-3", Parity::All, 2, true, {2, 3, 2, 3}},
                      FileCase{"Uncollated", "2-3", Parity::All, 2, false, {2, 2, 3, 3}},
                      // Nothing selected: no file, not an empty sheet.
                      FileCase{"Beyond", "99999", Parity::All, 1, false, {}},
                      FileCase{"NoEvenPage", "3", Parity::Even, 2, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// QPrinter picks PDF by itself for names ending in .pdf, which this one does not. The result is
// read back under the name as given, so no ending may be added to it either.
TEST(PrintToFile, ANameWithoutPdfExtensionStillGetsAPdf) {
    DataFolder folder;
    const QStringList pages = makePageFiles(folder.path(), 2);
    PrintChoices choices;
    choices.pageRanges = {{1, 2}};
    choices.printToFile = true;
    choices.printToFileName = folder.file(QStringLiteral("отчет"));
    QPrinter printer(QPrinter::HighResolution);
    // Kept to check that printing to a file does not switch the caller to another printer.
    const QString name = printer.printerName();
    QString error;
    EXPECT_EQ(PrintPageImages(choices, pages, printer, &error), 2) << error.toStdString();
    EXPECT_EQ(pdfPageNumbers(choices.printToFileName), (QList<int>{1, 2}));
    EXPECT_EQ(printer.printerName(), name);
}

TEST(PrintPageFiles, PrintsTheFilesInOrderOnTheCallersPrinter) {
    DataFolder folder;
    const QStringList pages = makePageFiles(folder.path(), 3);
    ASSERT_EQ(pages.size(), 3);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString out = folder.file(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(out);
    QString error;
    // Page 3 comes twice and before page 1, to show that the list is printed as given, neither
    // sorted nor rid of repeats.
    ASSERT_TRUE(printPageFiles({pages[2], pages[0], pages[2]}, printer, &error))
        << error.toStdString();
    EXPECT_EQ(printer.outputFileName(), out) << "the caller's printer is kept";
    EXPECT_EQ(pdfPageNumbers(out), (QList<int>{3, 1, 3}));

    // A fresh name, so that the file's absence afterwards shows that an empty list printed
    // nothing.
    const QString none = folder.file(QStringLiteral("none.pdf"));
    printer.setOutputFileName(none);
    EXPECT_TRUE(printPageFiles({}, printer, &error)) << "nothing to print is no failure";
    EXPECT_FALSE(QFile::exists(none));

    // A page file that cannot be read fails the job.
    EXPECT_FALSE(
        printPageFiles({pages[0], folder.file(QStringLiteral("missing.vpg"))}, printer, &error));
    // The first file can be read, so one missing file is enough to fail the call, and the reason
    // comes back in error.
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace vesk::test
