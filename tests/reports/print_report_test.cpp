// The print procedure on a program thread: its progress window, "Стоп",
// the message of a failed fetch, the preview and printing to a PDF file.
#include "reports/engine/print_report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "engine_fixture.h"
#include "platform/fiber/scheduler.h"
#include "platform/pages/page_file.h"
#include "platform/ui/window.h"
#include "print_fixture.h"
#include "reports/preview/print_pages.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {

namespace {

// The tests run PrintReport on a thread of its own and wait for it with runUntil, so they can
// press buttons and look at windows while pages are being made. Results are read back from the
// MemorySource: RESPONSE for the outcome, `calls` for the steps taken, PRINTPREVIEWQUEUE for the
// page files.
class PrintReportTest : public ReportTest {
protected:
    // A register: a page header with the page count, one line per record,
    // a group footer with the group's sum, a report footer with the whole sum.
    static void buildRegister(MemorySource& src) {
        // The two sums differ only in the last argument: 1 for the one the level 1 group footer
        // prints, 0 for the one kept through the whole report.
        addTotal(src, "GroupSum", TotalType::Sum, "R:AMOUNT", 2, 1);
        addTotal(src, "Total", TotalType::Sum, "R:AMOUNT", 2, 0);
        // Page 1 already has to name the total, which is known only when the last page is laid
        // out, so this one line checks that the count is filled in afterwards.
        addBand(src, BandType::PageHeader, 0, 20,
                QStringLiteral("='Реестр, лист ' & Page_Counter & ' из ' & Total_Of_Pages"));
        addGroupBreak(src, 1, QStringLiteral("R:OUTER"));
        addBand(src, BandType::Detail, 0, 10, QStringLiteral("=R:NAME & ' ' & R:AMOUNT"));
        addBand(src, BandType::GroupFooter, 1, 10,
                QStringLiteral("='Итого по группе ' & R:OUTER & ': ' & GroupSum"));
        addBand(src, BandType::ReportFooter, 0, 10, QStringLiteral("='Всего: ' & Total"));
    }

    // Starts the print on a thread of its own; returns the thread.
    int startPrint(MemorySource& src) {
        // The lambda holds `src` by reference, so the source must outlive the thread; waiting for
        // `returned` ensures that. The scope object is made before the fields are bound and lives
        // until the lambda ends, so it spans the whole print.
        return runOnNewThread([&src] {
            BindScope scope;
            src.bindFields();
            PrintReport(src);
            // Added last, so once this entry is seen PrintReport has come back and RESPONSE is
            // final.
            src.calls << QStringLiteral("returned");
        });
    }
    // The register over 200 records, printed at once (no preview) into `pdf`.
    static void registerToFile(MemorySource& src, const QString& pdf) {
        buildRegister(src);
        src.PRINTPREVIEWFLAG = 0;
        src.PRINTTOFILE = 1;
        src.PRINTTOFILENAME = pdf;
    }
    static bool returned(const MemorySource& src) {
        return src.calls.contains(QStringLiteral("returned"));
    }
};

// Group А gets records 1 to 120 and group Б 121 to 200. Each amount is the record number plus
// 0.25, so the fractions add 30 to the first group's sum and 20 to the second's; dropped decimals
// would show.
std::vector<Row> register200() {
    std::vector<Row> r;
    for (int i = 1; i <= 200; ++i)
        r.push_back({i <= 120 ? "А" : "Б", "", QStringLiteral("Поручение %1").arg(i),
                     QStringLiteral("%1.25").arg(i)});
    return r;
}

}  // namespace

TEST_F(PrintReportTest, StopInTheMiddleKeepsNoPageAndEndsWithOutcome2) {
    std::vector<Row> many;
    for (int i = 1; i <= 20000; ++i) many.push_back({"А", "", QString::number(i), "1"});
    MemorySource src(many);
    src.MAXPROCESSEDRECORDS = 20000;
    buildRegister(src);
    QString folder;
    // The queue is empty again once the run has stopped, so the folder of the page files is noted
    // during the fetches, as soon as a first page is queued. The isEmpty test keeps the first
    // value found.
    src.onNextRecord = [&](MemorySource& s) {
        if (folder.isEmpty() && !s.PRINTPREVIEWQUEUE.isEmpty())
            folder = QFileInfo(s.PRINTPREVIEWQUEUE.first()).path();
    };
    startPrint(src);
    ASSERT_TRUE(runUntil([&] { return src.PRINTPREVIEWQUEUE.size() > 3; }));
    Window* w = findWindow(QStringLiteral("ProgressWindow"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Обработка данных"));
    EXPECT_EQ(w->text(QStringLiteral("title")), QStringLiteral("Тестовый реестр"));
    EXPECT_EQ(w->text(QStringLiteral("stop")), QStringLiteral("Стоп"));
    EXPECT_TRUE(w->text(QStringLiteral("progressLine")).startsWith(QStringLiteral("Лист: ")));
    EXPECT_GT(w->control<QProgressBar>(QStringLiteral("progress"))->value(), 0);

    press(QStringLiteral("stop"));
    ASSERT_TRUE(runUntil([&] { return returned(src); }));
    EXPECT_EQ(src.RESPONSE, 2);
    EXPECT_LT(src.RECORDCOUNTER, 20000u);
    EXPECT_FALSE(src.calls.contains(QStringLiteral("Preview")));
    EXPECT_TRUE(src.PRINTPREVIEWQUEUE.isEmpty());
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(src.viewsOpened, 1);
    EXPECT_EQ(src.viewsClosed, 1);
    EXPECT_EQ(findWindow(QStringLiteral("ProgressWindow")), nullptr);
}

TEST_F(PrintReportTest, OtherWindowsStayLiveWhileThePrintRuns) {
    std::vector<Row> many;
    for (int i = 1; i <= 20000; ++i) many.push_back({"А", "", QString::number(i), "1"});
    MemorySource src(many);
    buildRegister(src);
    int pings = 0;
    bool otherOpen = true;
    // A second window on another thread. Its event loop counts the presses and ends when the
    // window closes, and only then does `otherOpen` turn false.
    runOnNewThread([&] {
        Window w(
            [](QWidget* root) {
                auto* b = new QPushButton(QStringLiteral("Проверка"), root);
                b->setObjectName(QStringLiteral("ping"));
            },
            QStringLiteral("Other"));
        w.setTopLevel(true);
        for (const Event& e : w.events())
            if (e.is(Event::Accepted, QStringLiteral("ping"))) ++pings;
        otherOpen = false;
    });
    startPrint(src);
    ASSERT_TRUE(runUntil([&] { return src.PRINTPREVIEWQUEUE.size() > 3; }));
    press(QStringLiteral("ping"));
    // Read with no further wait: the press has been handled by the time press() returns, while the
    // print is still unfinished.
    EXPECT_EQ(pings, 1);
    EXPECT_FALSE(returned(src));
    press(QStringLiteral("stop"));
    ASSERT_TRUE(runUntil([&] { return returned(src); }));
    EXPECT_EQ(src.RESPONSE, 2);
    // The window's thread refers to `pings` and `otherOpen`, locals of this test, so it has to end
    // before the test does.
    closeWindow(findWindow(QStringLiteral("Other")));
    EXPECT_TRUE(runUntil([&] { return !otherOpen; }));
}

TEST_F(PrintReportTest, PreviewSeesEveryPageWithItsCountAndThePagesGoAfterwards) {
    MemorySource src(register200());
    buildRegister(src);
    src.PRINTPREVIEWFLAG = 1;
    QStringList headers;
    // The page files are gone after the print, so their texts are read inside the hook, while the
    // preview has them.
    src.onPreview = [&](MemorySource& s) {
        for (const QString& file : s.PRINTPREVIEWQUEUE) {
            const auto texts = pageTexts(file);
            ASSERT_TRUE(texts);
            headers << texts->back().text;
        }
    };
    startPrint(src);
    ASSERT_TRUE(runUntil([&] { return returned(src); }, 20000));
    EXPECT_EQ(src.RESPONSE, 1);
    ASSERT_EQ(src.previewed.size(), 4);
    // value() gives an empty string for a missing header, so a page that failed to load is
    // reported as a mismatch instead of an index out of range.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(headers.value(n - 1), QStringLiteral("Реестр, лист %1 из 4").arg(n));
    for (const QString& file : src.previewed) EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(src.viewsClosed, 1);
}

TEST_F(PrintReportTest, AFailedFetchShowsMessage35OnceAndPrintsNothing) {
    MemorySource src(register200());
    buildRegister(src);
    src.PRINTPREVIEWFLAG = 1;
    src.failAfter = 70;
    src.failCode = 90;
    startPrint(src);
    ASSERT_TRUE(runUntil([&] { return returned(src); }, 20000));
    EXPECT_EQ(src.RESPONSE, 2);
    ASSERT_EQ(src.messages.size(), 1u);
    EXPECT_EQ(src.messages[0].first, 35);
    EXPECT_FALSE(src.calls.contains(QStringLiteral("Preview")));
    EXPECT_EQ(src.viewsClosed, 1);
}

TEST_F(PrintReportTest, NoRecordClosesTheWindowAtOnce) {
    MemorySource src;
    buildRegister(src);
    src.PRINTPREVIEWFLAG = 1;
    startPrint(src);
    ASSERT_TRUE(runUntil([&] { return returned(src); }));
    EXPECT_EQ(src.RESPONSE, 2);
    EXPECT_FALSE(src.calls.contains(QStringLiteral("Preview")));
    // A source made without rows answers the first fetch with nothing, and that one answer must be
    // enough: no second fetch, no preview.
    EXPECT_EQ(src.calls.count(QStringLiteral("NextRecord")), 1);
}

TEST_F(PrintReportTest, AMessageBoxInTheCycleHoldsTheRunUntilAnswered) {
    // The run answers a failed fetch with a real message box: the print
    // must not go on underneath it while the box waits.
    MemorySource src(register200());
    buildRegister(src);
    src.failAfter = 60;
    src.failCode = 90;
    // The call returns only when the box is answered, so the print thread is held inside its own
    // message step.
    src.onMessage = [](int, const QString& text) {
        return message(QStringLiteral("Ошибка чтения ") + text, QStringLiteral("Ошибка"),
                       Icon::Exclamation, Button::OK);
    };
    startPrint(src);
    ASSERT_TRUE(runUntil([&] { return shownMessageBox() != nullptr; }, 20000));
    const int fetches = src.calls.count(QStringLiteral("NextRecord"));
    // The condition is never true, so this only keeps events running until the limit of 300 is
    // used up. An unchanged fetch count then shows that the print stood still.
    runUntil([] { return false; }, 300);  // timers go on firing meanwhile
    EXPECT_EQ(src.calls.count(QStringLiteral("NextRecord")), fetches);
    EXPECT_FALSE(returned(src));
    answerMessageBox(QStringLiteral("OK"));
    ASSERT_TRUE(runUntil([&] { return returned(src); }));
    EXPECT_EQ(src.RESPONSE, 2);
    EXPECT_EQ(src.messages.size(), 1u);
}

TEST_F(PrintReportTest, PrintedToPdfEveryPageWithItsCountAndTotals) {
    QTemporaryDir out;
    MemorySource src(register200());
    registerToFile(src, out.filePath(QStringLiteral("реестр.pdf")));
    startPrint(src);
    ASSERT_TRUE(runUntil([&] { return returned(src); }, 30000));
    EXPECT_EQ(src.RESPONSE, 1);

    const QStringList sheets = pdfPages(src.PRINTTOFILENAME);
    ASSERT_EQ(sheets.size(), 4);
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(sheets[n - 1].contains(QStringLiteral("Реестр, лист %1 из 4").arg(n)))
            << sheets[n - 1].toStdString();
    // Where a page breaks doesn't matter for the rows, so they are looked for in the text of all
    // pages joined.
    const QString all = sheets.join(u'\n');
    for (int i = 1; i <= 200; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("Поручение %1 %1.25").arg(i))) << i;
    // 1..120 and 121..200, each plus 0.25.
    EXPECT_TRUE(all.contains(QStringLiteral("Итого по группе А: 7290"))) << all.toStdString();
    // 80 records: 121 to 200 add up to 12840, and 80 times 0.25 adds 20.
    EXPECT_TRUE(all.contains(QStringLiteral("Итого по группе Б: 12860")));
    EXPECT_TRUE(all.contains(QStringLiteral("Всего: 20150")));
    EXPECT_TRUE(sheets.last().contains(QStringLiteral("Всего: 20150")));
}

}  // namespace vesk::test

namespace vesk::test {

TEST_F(PrintReportTest, APrinterThatCannotPrintIsToldAndTheOutcomeIs2) {
    MemorySource src(register200());
    buildRegister(src);
    src.PRINTPREVIEWFLAG = 0;
    src.PRINTTOFILE = 1;
    src.PRINTTOFILENAME = QStringLiteral("/nonexistent-folder/реестр.pdf");
    Answers answers;
    // The answer is queued before the print starts, because the box opens during the run and must
    // find it waiting.
    answers.push(Button::OK);
    startPrint(src);
    ASSERT_TRUE(runUntil([&] { return returned(src); }, 30000));
    EXPECT_EQ(src.RESPONSE, 2);
    EXPECT_TRUE(answers.lastShown().text.startsWith(QStringLiteral("Отчет не напечатан: ")));
}

}  // namespace vesk::test

namespace vesk::test {

// No printer ready (nothing to print on and no file to print to), as on a
// machine without printers; `reportPrinter()` is given back as it was.
class NoPrinterReady {
public:
    NoPrinterReady() {
        QPrinter& printer = reportPrinter();
        format_ = printer.outputFormat();
        file_ = printer.outputFileName();
        // Qt switches to the native format when the file name is emptied, so the PDF format has to
        // be set after it. PDF without a file name leaves nothing to print to.
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::PdfFormat);
    }
    ~NoPrinterReady() {
        reportPrinter().setOutputFormat(format_);
        reportPrinter().setOutputFileName(file_);
    }
    NoPrinterReady(const NoPrinterReady&) = delete;
    NoPrinterReady& operator=(const NoPrinterReady&) = delete;

private:
    QPrinter::OutputFormat format_;
    QString file_;
};

TEST_F(PrintReportTest, AfterAFailedPrintTheNextPrintsToItsFile) {
    NoPrinterReady noPrinter;
    QTemporaryDir out;
    Answers answers;
    // Two rounds test both directions: a failed print must not spoil the following one to a file,
    // and after that success the next print without a file must fail again instead of reusing the
    // old name.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        MemorySource failed(register200());
        buildRegister(failed);
        failed.PRINTPREVIEWFLAG = 0;
        answers.push(Button::OK);
        startPrint(failed);
        ASSERT_TRUE(runUntil([&] { return returned(failed); }, 30000));
        EXPECT_EQ(failed.RESPONSE, 2);
        EXPECT_EQ(answers.lastShown().text,
                  QStringLiteral("Отчет не напечатан: Принтер не готов к печати"));

        MemorySource src(register200());
        // A file name for each round, so the page count below can't come from the earlier round's
        // PDF.
        registerToFile(src, out.filePath(QStringLiteral("реестр%1.pdf").arg(attempt)));
        startPrint(src);
        ASSERT_TRUE(runUntil([&] { return returned(src); }, 30000));
        EXPECT_EQ(src.RESPONSE, 1);
        EXPECT_EQ(pdfPages(src.PRINTTOFILENAME).size(), 4);
    }
}

TEST_F(PrintReportTest, PagesChosenBeyondTheReportAreToldAndTheOutcomeIs2) {
    QTemporaryDir out;
    MemorySource src(register200());
    registerToFile(src, out.filePath(QStringLiteral("реестр.pdf")));
    src.PAGERANGES = {{7, 9}};  // the register has 4 pages
    Answers answers;
    answers.push(Button::OK);
    startPrint(src);
    ASSERT_TRUE(runUntil([&] { return returned(src); }, 30000));
    EXPECT_EQ(src.RESPONSE, 2);
    EXPECT_EQ(answers.lastShown().text,
              QStringLiteral("Отчет не напечатан: Не выбрано ни одной страницы"));
    // Pages 7 to 9 leave nothing of a four-page report, and the refusal must not leave a file
    // behind.
    EXPECT_FALSE(QFileInfo::exists(src.PRINTTOFILENAME));
}

}  // namespace vesk::test
