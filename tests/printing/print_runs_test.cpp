// The print runs over real data files with the shipped templates, printed
// to PDF and read back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include "data/globals.h"
#include "data/tables.h"
#include "designer/desk_top.h"
#include "platform/fiber/procedures.h"
#include "platform/storage/table.h"
#include "platform/storage/transaction.h"
#include "platform/ui/window.h"
#include "platform/values/calendar.h"
#include "printing/period_dialog.h"
#include "printing/print_vesk.h"
#include "printing/printing_procedures.h"
#include "printing/report_manager.h"
#include "printing/shipped_templates.h"
#include "printing_fixture.h"
#include "reports/engine/built_in.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"
#include "reports/preview/print_pages.h"
#include "support/answers.h"
#include "support/driver.h"
#include "support/scratch_files.h"
#include "support/station.h"

namespace vesk::test {
namespace {

// Identifiers of the two seeded organizations: the own one, which pays, and the counterparty.
constexpr quint32 kOwn = 1;
constexpr quint32 kRomashka = 3;
// It lies outside March 2024, the period of the register tests, so the seeded orders must not turn
// up in a register. One test checks that 1234.56 and 2000.00 are absent.
constexpr quint32 kDate = 80000;  // a day number

// Reads a PDF back as one string per page. The pdftotext tool must be installed; it ends each page
// with a form feed, and the empty piece after the last one is skipped. If the tool or the PDF is
// missing the list comes back empty, so callers check the number of pages before they index into
// it.
QStringList pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
}

// The headings of a register over several pages: the title on the first page
// above the column titles, the column titles once on every page and above
// its records (`record` stands in every record).
void expectHeadings(const QStringList& pages, const QString& title, const QString& columns,
                    const QString& record) {
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("page %1").arg(i + 1).toStdString());
        const QString& p = pages[i];
        // Exactly one: a page without the column titles and a page that repeats them both fail.
        EXPECT_EQ(p.count(columns), 1) << p.toStdString();
        EXPECT_EQ(p.contains(title), i == 0);
        if (i == 0) {
            EXPECT_LT(p.indexOf(title), p.indexOf(columns)) << p.toStdString();
        }
        // The last page may hold nothing but totals, so the order of titles and records is checked
        // only where there is a record. indexOf gives the first occurrence, so the titles must
        // stand above the topmost record.
        if (p.contains(record)) {
            EXPECT_LT(p.indexOf(columns), p.indexOf(record)) << p.toStdString();
        }
    }
}

// The documents of the tests, written through tables of the test's own.
storage::Table<VeskRecord> orders{veskDeclaration()};
// These three tables live as long as the program while each test has a data folder of its own, so
// TearDown closes them. One left open would still belong to the folder of the test before.
storage::Table<OrganizRecord> orgs{organizDeclaration()};
storage::Table<ValutaRecord> currencies{valutaDeclaration()};

// Opens a table, creating its file on the first use in a folder; create() may leave the table open
// or closed, and both are handled. An ASSERT here ends only this helper and not its caller, though
// the test is still marked as failed.
void ready(storage::TableBase& t) {
    if (t.isOpen()) return;
    if (t.open() != 0) {
        ASSERT_EQ(t.create(), 0);
    }
    if (!t.isOpen()) {
        ASSERT_EQ(t.open(), 0);
    }
}

// Each test gets a fresh data folder with the shipped templates, two organizations, the rouble and
// three orders. A run is started by its procedure name on a thread of its own, as the program
// starts it, while the test answers its windows; the outcome arrives in outcome_ and the PDF is
// read back as text. Choices reach the run through globals such as ChosenReportFile and
// CurrentRec, so they must be set before the thread starts.
class PrintRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings are sent to a temporary folder for the length of the test, so that a run
        // neither reads nor changes those of the user. TearDown puts the old value back.
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        // The runs are called by name, such as "Print:Vesk", so the names must be registered
        // before any test calls callProcedure.
        registerPrintingProcedures();
        templates_ = data_.path() + QStringLiteral("/Template");
        // The return value is the number of templates written, so one that could not be written
        // stops the test here and not later with a puzzling print failure.
        ASSERT_EQ(WriteShippedTemplates(templates_), int(ShippedTemplates().size()));
        seed();
        // Both are program globals that an earlier test may have changed. A DesignerThread left
        // set would count as an open designer.
        PreviewBeforePrint = 0;
        DesignerThread = 0;
    }
    void TearDown() override {
        for (storage::TableBase* t :
             {static_cast<storage::TableBase*>(&orders), static_cast<storage::TableBase*>(&orgs),
              static_cast<storage::TableBase*>(&currencies)})
            t->close();
        // The runs change program-wide values, which would otherwise carry over into the next
        // test.
        ResetProgramValues();
        ReportLanguage = QStringLiteral("English");
        qputenv("XDG_CONFIG_HOME", saved_);
    }

    static void addOrg(quint32 id, const QString& name, const QString& inn, const QString& bik,
                       const QString& bik1, qint32 self) {
        ready(orgs);
        // The record buffer keeps the values of the previous add, so it is cleared before the
        // fields are filled; a field not set below is then blank.
        orgs.clear();
        orgs->ID_ORG = id;
        orgs->NAME = name;
        orgs->INN = inn;
        // The identifier is padded to four digits behind sixteen fixed ones, which makes a
        // twenty-digit account that differs for each organization: 3 gives 40702810000000000003.
        orgs->R_C = QStringLiteral("4070281000000000%1").arg(id, 4, 10, QLatin1Char('0'));
        orgs->BANK = QStringLiteral("АКБ Надежный");
        orgs->BIK = bik;
        orgs->BIK1 = bik1;
        orgs->SELF = self;
        ASSERT_EQ(orgs.add(), 0);
    }
    static void addOrder(quint32 nom, const char* sum, const QString& purpose,
                         const QString& printBik1 = QString()) {
        ready(orders);
        orders.clear();
        orders->NOM = nom;
        orders->DATA = kDate;
        // The parsed value is taken without a check, so sum must be a valid decimal text such as
        // "1234.56".
        orders->SUMMA1 = *Decimal::parse(QString::fromLatin1(sum));
        orders->ID_ORG = kRomashka;
        orders->ID_SELF = kOwn;
        orders->ID_VAL = 1;
        orders->PRIM = purpose;
        // Decides whether the additional BIKs show on the printed order. Order 18, with "1",
        // prints 044599003 and 044599001; order 17, left blank, prints neither, although both
        // orders have the same organizations.
        orders->PRINT_BIK1 = printBik1;
        ASSERT_EQ(orders.add(), 0);
    }
    // An order for the date-based tests: any day, counterparty and payment term, with no purpose
    // text. A term of 0 means that no term is set.
    static void addOrderOn(quint32 nom, qint32 date, const char* sum,
                           quint32 counterparty = kRomashka, qint32 term = 0) {
        ready(orders);
        orders.clear();
        orders->NOM = nom;
        orders->DATA = quint32(date);
        orders->DATE_POL = quint32(term);
        orders->SUMMA1 = *Decimal::parse(QString::fromLatin1(sum));
        orders->ID_ORG = counterparty;
        orders->ID_SELF = kOwn;
        orders->ID_VAL = 1;
        ASSERT_EQ(orders.add(), 0);
    }
    static void addCurrencyWithWords(quint8 id, const QString& name, const QStringList& units,
                                     const QStringList& subunits) {
        // The three forms go with the Russian numerals: one рубль, two рубля, five рублей. A list
        // with fewer than three words leaves the remaining forms blank.
        ready(currencies);
        currencies.clear();
        currencies->ID_VAL = id;
        currencies->NAME_VAL = name;
        for (int i = 0; i < 3; ++i) {
            currencies->CEL[i] = units.value(i);
            currencies->SOT[i] = subunits.value(i);
        }
        ASSERT_EQ(currencies.add(), 0);
    }
    // Lays down the rows every test starts from. The orders are numbered side by side, 16 to 18,
    // so that a run which prints a neighbour of the current order is caught by that neighbour's
    // purpose text.
    void seed() {
        addOrg(kOwn, QStringLiteral("ООО Свои рубли"), QStringLiteral("7700000001"),
               QStringLiteral("044525001"), QStringLiteral("044599001"), 1);
        addOrg(kRomashka, QStringLiteral("ООО Ромашка"), QStringLiteral("5000000003"),
               QStringLiteral("044525003"), QStringLiteral("044599003"), 0);
        ready(currencies);
        currencies.clear();
        currencies->ID_VAL = 1;
        currencies->NAME_VAL = QStringLiteral("Российский рубль");
        currencies->CEL = {QStringLiteral("рубль"), QStringLiteral("рубля"),
                           QStringLiteral("рублей")};
        currencies->SOT = {QStringLiteral("копейка"), QStringLiteral("копейки"),
                           QStringLiteral("копеек")};
        ASSERT_EQ(currencies.add(), 0);
        addOrder(16, "50.00", QStringLiteral("Аванс по договору 3"));
        addOrder(17, "1234.56", QStringLiteral("Оплата по счету 5"));
        addOrder(18, "2000.00", QStringLiteral("Оплата по счету 6"), QStringLiteral("1"));
        // Closed so that a run starts with no table held open by the test. Tests that add rows of
        // their own close the table again for the same reason.
        for (storage::TableBase* t :
             {static_cast<storage::TableBase*>(&orders), static_cast<storage::TableBase*>(&orgs),
              static_cast<storage::TableBase*>(&currencies)})
            t->close();
    }

    static QString fileOf(const QString& kind) {
        for (const ShippedTemplate& t : ShippedTemplates())
            if (t.kind == kind) return t.fileName;
        // No template of that kind: the caller gets a null name, and the print then fails on its
        // missing template.
        return QString();
    }
    // Runs `run` on a thread of its own as a list would, printing to `pdf`.
    int print(const QString& run, const QString& file, quint32 current, const QString& pdf) {
        // The run reads these globals and the shared printer from its own thread, so they are all
        // in place before the thread starts.
        ChosenReportPath = templates_;
        ChosenReportFile = file;
        CurrentRec = current;
        reportPrinter().setOutputFormat(QPrinter::PdfFormat);
        reportPrinter().setOutputFileName(pdf);
        // -1 stands for "still running". The thread overwrites it as its last step, with 1 for a
        // completed print and 2 for one that was refused, cancelled or broken off.
        outcome_ = -1;
        runOnNewThread([this, run] {
            callProcedure(run);
            // Read on the thread that made the print, straight after the call, before anything
            // else can set an outcome.
            outcome_ = int(ActionOutcome.get());
        });
        // If the time runs out the check fails and -1 is returned, so a print that hangs cannot be
        // taken for a cancelled one.
        EXPECT_TRUE(runUntil([this] { return outcome_ != -1; }, 30000));
        // The printer is shared by the whole program; without this, later prints would go on
        // writing into this test's file.
        reportPrinter().setOutputFileName(QString());
        return outcome_;
    }

    // Starts a register run on a new thread and answers its period dialog
    // (March 2024 unless `beginDate` says otherwise, register "Р-5"; with
    // `ownOnly`, only the own organization kOwn); the print dialog then
    // prints to `pdf`. The template is the
    // shipped one of `kind` unless `file` names another.
    int printRegister(const QString& run, const QString& kind, bool ownOnly, const QString& pdf,
                      const QString& file = QString(),
                      const QString& beginDate = QStringLiteral("01.03.2024")) {
        startRegister(run, kind, ownOnly, pdf, file, beginDate);
        // startRegister returns as soon as "ok" is pressed, with the print perhaps still running;
        // here the run is awaited.
        EXPECT_TRUE(runUntil([this] { return outcome_ != -1; }, 30000));
        return outcome_;
    }
    // The same, without waiting for the run to end (outcome_ says when it
    // has); with `okToAMessage`, a message the print shows is answered.
    void startRegister(const QString& run, const QString& kind, bool ownOnly, const QString& pdf,
                       const QString& file = QString(),
                       const QString& beginDate = QStringLiteral("01.03.2024"),
                       bool okToAMessage = false) {
        ChosenReportPath = templates_;
        ChosenReportFile = file.isEmpty() ? fileOf(kind) : file;
        outcome_ = -1;
        runOnNewThread([this, run] {
            callProcedure(run);
            outcome_ = int(ActionOutcome.get());
        });
        // The run stops at the period dialog first. The answers below follow the order in which
        // the run asks, so a change in that order breaks every register test here.
        EXPECT_NE(findWindow(QStringLiteral("setup:print")), nullptr);
        type(QStringLiteral("beginDate"), beginDate);
        // The end of the period is fixed for all callers; only its start can be chosen.
        type(QStringLiteral("endDate"), QStringLiteral("31.03.2024"));
        type(QStringLiteral("registerNumber"), QStringLiteral("Р-5"));
        if (ownOnly) {
            press(QStringLiteral("toOrg"));
            press(QStringLiteral("selfLookup"));
            EXPECT_NE(findWindow(QStringLiteral("SELECT:SELF")), nullptr);
            // Takes the first row of the list, so a test that adds own organizations must give
            // them names that sort after the seeded one, as "ЯЯЯ Другая своя" does.
            selectRow(QStringLiteral("list"), 1);
            press(QStringLiteral("select"));
            EXPECT_EQ(ChosenPeriod.ID_AORG, qint32(kOwn));
        }
        press(QStringLiteral("continueButton"));
        EXPECT_NE(findWindow(QStringLiteral("ReportPrintDialog")), nullptr);
        press(QStringLiteral("printToFile"));
        // The file name is asked for when "ok" is pressed, so the answer has to be queued before
        // that press.
        answers_.pushPath(pdf);
        // Queued behind the path, since the message can only come once the print has begun.
        if (okToAMessage) answers_.push(Button::OK);
        press(QStringLiteral("ok"));
    }

    PrintingData data_;
    QTemporaryDir config_;
    QByteArray saved_;
    QString templates_;
    // Holds the queued answers to messages and file questions, and remembers what was shown so
    // that a test can check the wording.
    Answers answers_;
    int outcome_ = -1;
};

TEST_F(PrintRunsTest, AnOrderPrintsOnItsFormWithPartiesAndTheAmountInFiguresAndWords) {
    const QString pdf = data_.path() + QStringLiteral("/order.pdf");
    EXPECT_EQ(print(QStringLiteral("Print:Vesk"), fileOf(QStringLiteral("F:Vesk")), 17, pdf), 1);
    const QStringList pages = pdfText(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    // The form writes the amount with a hyphen before the kopecks, so 1234.56 is looked for as
    // "1234-56".
    for (const char* part : {"17", "ООО Свои рубли", "ООО Ромашка", "7700000001", "5000000003",
                             "1234-56", "Оплата по счету 5", "044525001", "044525003"})
        EXPECT_TRUE(p.contains(QString::fromUtf8(part))) << part << "\n" << p.toStdString();
    // The search starts at "тысяча", so it does not depend on what stands before that word or on
    // its capital letter.
    EXPECT_TRUE(p.contains(QStringLiteral("тысяча двести тридцать четыре рубля 56 копеек")))
        << p.toStdString();
    // Only the current order.
    for (const char* absent : {"Оплата по счету 6", "Аванс"})
        EXPECT_FALSE(p.contains(QString::fromUtf8(absent))) << absent;
}

TEST_F(PrintRunsTest, AWholeAmountPrintsWithEqualsAndNoKopecksInWords) {
    const QString pdf = data_.path() + QStringLiteral("/order18.pdf");
    EXPECT_EQ(print(QStringLiteral("Print:Vesk"), fileOf(QStringLiteral("F:Vesk")), 18, pdf), 1);
    const QStringList pages = pdfText(pdf);
    ASSERT_EQ(pages.size(), 1);
    // With no kopecks the figures end in an equals sign, "2000=" and not "2000-00". The words
    // leave the kopecks out in the same way.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("2000=")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("две тысячи рублей"), Qt::CaseInsensitive))
        << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QStringLiteral("00 копеек")));
}

// With no printer at all, the file output chosen in the printer setup takes
// every order printed after it.
TEST_F(PrintRunsTest, OrdersPrintIntoTheFileChosenInThePrinterSetup) {
    const QString pdf = data_.path() + QStringLiteral("/orders.pdf");
    Answers answers;
    answers.pushPrinterFile(pdf);
    // Sets the output file on the shared printer once, before the loop; both orders must then
    // follow it with no further setup.
    ASSERT_TRUE(choosePrinter(reportPrinter(), QStringLiteral("Выбор принтера")));
    struct Case {
        quint32 order;
        const char* purpose;
    };
    for (const Case& c : {Case{16, "Аванс по договору 3"}, Case{17, "Оплата по счету 5"}}) {
        SCOPED_TRACE(c.order);
        // Both orders go into the same file. Removing it first makes sure that the text read in
        // the second round was written by the second print.
        QFile::remove(pdf);
        ChosenReportPath = templates_;
        ChosenReportFile = fileOf(QStringLiteral("F:Vesk"));
        CurrentRec = c.order;
        outcome_ = -1;
        // The run is started by hand, because print() sets the printer's output file itself and
        // clears it afterwards, which would undo the very choice under test.
        runOnNewThread([this] {
            callProcedure(QStringLiteral("Print:Vesk"));
            outcome_ = int(ActionOutcome.get());
        });
        ASSERT_TRUE(runUntil([this] { return outcome_ != -1; }, 30000));
        EXPECT_EQ(outcome_, 1);
        const QStringList pages = pdfText(pdf);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(c.purpose))) << pages[0].toStdString();
    }
    reportPrinter().setOutputFileName(QString());
}

// The order as the bank form is filled in: its date with a two-digit day and
// month, its payment term beside "Срок плат.", the bank's receipt box blank.
TEST_F(PrintRunsTest, AnOrderPrintsItsDatesAndPaymentTermAsTheBankFormIsFilledIn) {
    // Both days and the month have one digit, so a form that left out the leading zeros would
    // print "4.01.2027" and fail.
    addOrderOn(21, dayNumber(2027, 1, 4), "10.00", kRomashka, dayNumber(2027, 1, 7));
    orders.close();
    const QString pdf = data_.path() + QStringLiteral("/order21.pdf");
    EXPECT_EQ(print(QStringLiteral("Print:Vesk"), fileOf(QStringLiteral("F:Vesk")), 21, pdf), 1);
    if (const QString look = qEnvironmentVariable("VESK_LOOK_DIR"); !look.isEmpty())
        QFile::copy(pdf, look + QStringLiteral("/order21.pdf"));
    const QStringList pages = pdfText(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    EXPECT_TRUE(p.contains(QStringLiteral("04.01.2027"))) << p.toStdString();
    // The term once, on the line of its box.
    EXPECT_EQ(p.count(QStringLiteral("07.01.2027")), 1) << p.toStdString();
    const QStringList lines = p.split(u'\n');
    // Works because pdfText keeps the page layout: the label and the term printed beside it come
    // out on one line of text.
    const auto term = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.contains(QStringLiteral("Срок плат."));
    });
    ASSERT_NE(term, lines.end()) << p.toStdString();
    EXPECT_TRUE(term->contains(QStringLiteral("07.01.2027"))) << term->toStdString();
}

// Orders of the same organizations follow each other on one form: each is
// joined to them as they are stored, so a BIK blanked for one order does not
// stay blank for the next.
TEST_F(PrintRunsTest, OrdersOfTheSameOrganizationsEachShowTheirOwnAdditionalBik) {
    // The filter takes in orders 17 and 18 and leaves out 16. The closing full stop in the frame
    // lets the test tell two blank BIKs, "БИК /.", from a BIK that was printed.
    const QString text = QStringLiteral(
        "report kind=\"F:Vesk\" name=\"Поручения подряд\"\n"
        "page width=420 height=594 left=30 right=20 top=20 bottom=20 landscape=0\n"
        "font name=\"Arial\" size=8\n"
        "filter | VES:NOM >= 17\n"
        "band type=detail height=12\n"
        "frame x=0 y=0 w=370 h=10 | ='Поручение ' & VES:NOM & ' БИК ' & CLIP(ORG:BIK1) & '/' & "
        "CLIP(AORG:BIK1) & '.'\n");
    {
        // Turns the template text into a file that a run can load. ReportInit and ReportKill
        // bracket the use of the formatter, and the file must be written before ReportKill.
        ReportFormatter f;
        f.ReportInit();
        QString error;
        ASSERT_TRUE(ReadTemplateText(text, f, &error)) << error.toStdString();
        ASSERT_TRUE(WriteTemplateFile(f, templates_ + QStringLiteral("/both.rpt")));
        f.ReportKill();
    }
    const QString pdf = data_.path() + QStringLiteral("/both.pdf");
    EXPECT_EQ(print(QStringLiteral("Print:Vesk"), QStringLiteral("both.rpt"), 17, pdf), 1);
    const QStringList pages = pdfText(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Поручение 17 БИК /."))) << pages[0].toStdString();
    // Order 18 comes after 17, whose BIKs were blanked on the same form, and still shows both as
    // they are stored.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Поручение 18 БИК 044599003/044599001.")))
        << pages[0].toStdString();
}

// A request: the engine's print dialog comes first; cancelled, nothing is made.
TEST_F(PrintRunsTest, ARequestPrintsThroughThePrintDialogAndACancelledDialogPrintsNothing) {
    addRequest(41, kDate, "987.65", 1, kRomashka, kOwn);
    closeFixtureTables();
    // The cancelled round goes first. After a completed round the file would exist, and the check
    // that cancelling makes none would fail.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "printed");
        ChosenReportPath = templates_;
        ChosenReportFile = fileOf(QStringLiteral("F:Treb"));
        CurrentRec = 41;
        outcome_ = -1;
        runOnNewThread([this] {
            callProcedure(QStringLiteral("Print:Treb"));
            outcome_ = int(ActionOutcome.get());
        });
        // The dialog must be up before anything is printed, so at this point no output file has
        // been chosen yet.
        ASSERT_NE(findWindow(QStringLiteral("ReportPrintDialog")), nullptr);
        const QString pdf = data_.path() + QStringLiteral("/request.pdf");
        if (cancel) {
            press(QStringLiteral("cancel"));
        } else {
            press(QStringLiteral("printToFile"));
            answers_.pushPath(pdf);
            press(QStringLiteral("ok"));
        }
        ASSERT_TRUE(runUntil([this] { return outcome_ != -1; }, 30000));
        // Cancelling is an outcome of its own, 2, and the file must be there in just the round
        // that was not cancelled.
        EXPECT_EQ(outcome_, cancel ? 2 : 1);
        EXPECT_EQ(QFile::exists(pdf), !cancel);
        if (cancel) continue;
        const QStringList pages = pdfText(pdf);
        ASSERT_EQ(pages.size(), 1);
        for (const char* part : {"41", "ООО Ромашка", "ООО Свои рубли", "987-65"})
            EXPECT_TRUE(pages[0].contains(QString::fromUtf8(part)))
                << part << pages[0].toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral("девятьсот восемьдесят семь рублей 65 копеек"),
                                      Qt::CaseInsensitive))
            << pages[0].toStdString();
    }
}

TEST_F(PrintRunsTest, NoCurrentDocumentIsRefusedBeforeAnythingOpens) {
    const QString pdf = data_.path() + QStringLiteral("/none.pdf");
    // The refusal is a message that waits for a button, so its answer is queued before the run
    // starts; print() itself presses nothing.
    answers_.push(Button::OK);
    // The fourth argument 0 becomes CurrentRec, which means no current order. The template itself
    // is a good one, so only the missing order can be the reason for the refusal.
    EXPECT_EQ(print(QStringLiteral("Print:Vesk"), fileOf(QStringLiteral("F:Vesk")), 0, pdf), 2);
    EXPECT_EQ(answers_.lastShown().text,
              QStringLiteral("Корректная печать платежных документов возможна только из процедуры "
                             "просмотра платежных документов (пункт меню \"Документы\")"));
    EXPECT_FALSE(QFile::exists(pdf));
}

// A template that cannot be used: a message, nothing printed, outcome 2,
// and the program goes on (the next print works).
TEST_F(PrintRunsTest, AnUnusableTemplateIsToldAndNothingPrints) {
    QFile damaged(templates_ + QStringLiteral("/damaged.rpt"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // A file that exists and can be opened but holds no template, unlike the missing one.
    damaged.write(QByteArray(300, 'x'));
    damaged.close();
    const struct {
        const char* name;
        QString file;
        const char* says;
    } cases[] = {
        {"missing", QStringLiteral("nothing.rpt"), ""},
        {"damaged", QStringLiteral("damaged.rpt"), ""},
        {"another kind", fileOf(QStringLiteral("F:Treb")), "Требуемый вид отчета: \"F:Vesk\"!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = data_.path() + QStringLiteral("/%1.pdf").arg(QString::fromUtf8(c.name));
        // More answers than one message needs, since a failure may be told in several. Those not
        // used are dropped by clear() at the end of the round, so they cannot answer a question in
        // the next.
        for (int i = 0; i < 4; ++i) answers_.push(Button::OK);
        const int before = answers_.shown().size();
        EXPECT_EQ(print(QStringLiteral("Print:Vesk"), c.file, 17, pdf), 2);
        // At least one new message must have been shown; the total alone would prove nothing.
        EXPECT_GT(answers_.shown().size(), before);
        EXPECT_TRUE(answers_.lastShown().text.contains(QString::fromUtf8(c.says)))
            << answers_.lastShown().text.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
        answers_.clear();
    }
    // The same run with a good template, in the same program, shows that the failed ones left
    // nothing behind that blocks a print.
    const QString pdf = data_.path() + QStringLiteral("/after.pdf");
    EXPECT_EQ(print(QStringLiteral("Print:Vesk"), fileOf(QStringLiteral("F:Vesk")), 17, pdf), 1);
    EXPECT_EQ(pdfText(pdf).size(), 1);
}

TEST_F(PrintRunsTest, AnOrdersRegisterListsTheOrdersOfThePeriodWithTheirTotal) {
    // The four orders sit on both sides of each edge of the period. 1 March and 31 March belong to
    // it; 1 April and 29 February, the days just outside, do not. The total is therefore 100.10 +
    // 250.25 = 350.35.
    addOrderOn(21, dayNumber(2024, 3, 1), "100.10");
    addOrderOn(22, dayNumber(2024, 3, 31), "250.25");
    addOrderOn(23, dayNumber(2024, 4, 1), "777.77");
    addOrderOn(24, dayNumber(2024, 2, 29), "888.88");
    orders.close();
    const QString pdf = data_.path() + QStringLiteral("/orders_register.pdf");
    EXPECT_EQ(
        printRegister(QStringLiteral("Print:VE:Reestr"), QStringLiteral("F:VE:Reestr"), false, pdf),
        1);
    const QStringList pages = pdfText(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    const Decimal total =
        *Decimal::parse(QStringLiteral("100.10")) + *Decimal::parse(QStringLiteral("250.25"));
    for (const QString& part :
         {QStringLiteral("Р-5"), QStringLiteral("100.10"), QStringLiteral("250.25"),
          QStringLiteral("ООО Ромашка"), QStringLiteral("Документов в реестре: 2"),
          total.toString(2), QStringLiteral("Лист 1 из 1")})
        EXPECT_TRUE(p.contains(part)) << part.toStdString() << "\n" << p.toStdString();
    // Besides the two orders just outside the period, these are amounts of seeded orders, whose
    // date kDate lies outside it too.
    for (const char* absent : {"777.77", "888.88", "1234.56", "2000.00"})
        EXPECT_FALSE(p.contains(QString::fromUtf8(absent))) << absent;
}

// The total in words follows the register's currency, whichever currency
// the period dialog read last for its list.
TEST_F(PrintRunsTest, ARegisterWritesItsTotalInWordsInItsOwnCurrency) {
    addCurrencyWithWords(2, QStringLiteral("Доллар США"), {"доллар", "доллара", "долларов"},
                         {"цент", "цента", "центов"});
    addCurrencyWithWords(3, QStringLiteral("Евро"), {"евро", "евро", "евро"},
                         {"цент", "цента", "центов"});
    currencies.close();
    // An amount whose words need two different forms: it ends in 65, hence "рублей", and in 43
    // kopecks, hence "копейки".
    addOrderOn(21, dayNumber(2024, 3, 5), "99765.43");
    orders.close();
    addRequest(21, quint32(dayNumber(2024, 3, 5)), "99765.43", 1, kRomashka, kOwn);
    closeFixtureTables();
    // The same amount is printed as an order and as a request, so both registers must give the
    // same sentence.
    for (const char* kind : {"VE", "TR"}) {
        SCOPED_TRACE(kind);
        const QString pdf =
            data_.path() + QStringLiteral("/words_%1.pdf").arg(QString::fromLatin1(kind));
        ASSERT_EQ(
            printRegister(QStringLiteral("Print:%1:Reestr").arg(QString::fromLatin1(kind)),
                          QStringLiteral("F:%1:Reestr").arg(QString::fromLatin1(kind)), false, pdf),
            1);
        // The long sentence may wrap on the page. Joining the text and reducing each run of spaces
        // and line ends to one space lets it be found as a single string.
        const QString text = pdfText(pdf).join(QString()).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral(
            "Сумма прописью: Девяносто девять тысяч семьсот шестьдесят пять рублей 43 копейки")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("евро"))) << text.toStdString();
    }
}

// A register printed while another station keeps changing the orders (an
// amount moved from one to another, an order renumbered to the end: their
// number and sum stay) lists the orders as they stood together at one
// moment, and the other station never waits past its lock wait.
TEST_F(PrintRunsTest, AnOrdersRegisterPrintedWhileAnotherStationChangesOrdersShowsOneMoment) {
    constexpr int kOrders = 2000;
    {
        // Only the orders of the period, so that their sum stays as it is.
        ready(orders);
        ASSERT_EQ(orders.empty(), 0);
        // One transaction around all the additions, so that two thousand rows are committed once
        // and not one by one.
        storage::Transaction t;
        ASSERT_EQ(t.begin(5, {&orders}), 0);
        for (int n = 1; n <= kOrders; ++n)
            addOrderOn(quint32(1000 + n), dayNumber(2024, 3, 1 + n % 28), "10.00");
        ASSERT_EQ(t.commit(), 0);
    }
    orders.close();
    // A second process working on the same data folder, so the two meet only through the files, as
    // two real stations do.
    Station there(data_.path());
    ASSERT_TRUE(there.started());
    const QString stop = data_.path() + QStringLiteral("/stop");
    there.start(QStringLiteral("churn-orders"), {stop});
    // Printing may start only after the other station has said it is ready; otherwise the register
    // could be finished before the first change.
    ASSERT_TRUE(there.waitUntilSaid(QStringLiteral("ready")));
    const QString pdf = data_.path() + QStringLiteral("/busy_register.pdf");
    const int outcome =
        printRegister(QStringLiteral("Print:VE:Reestr"), QStringLiteral("F:VE:Reestr"), false, pdf);
    // The station watches for this file and stops when it appears; creating it empty is enough.
    QFile(stop).open(QIODevice::WriteOnly);
    EXPECT_EQ(there.finish(), 0);
    // Checked only now, after the station has been stopped, so that a failed print does not leave
    // it running.
    ASSERT_EQ(outcome, 1);
    ASSERT_FALSE(there.said().isEmpty());
    // The station's last line has four words: the second is the number of changes made, the fourth
    // the number that waited too long.
    const QStringList changes = there.said().back().split(u' ');
    ASSERT_EQ(changes.size(), 4) << there.said().back().toStdString();
    // Without at least one change the register would have met no competition, and the test would
    // prove nothing.
    EXPECT_GT(changes[1].toInt(), 0);
    EXPECT_EQ(changes[3], QStringLiteral("0")) << "changes that waited past the lock wait";

    const QString text = pdfText(pdf).join(QString()).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Документов в реестре: %1").arg(kOrders)))
        << text.right(400).toStdString();
    // 2000 orders of 10.00 each. Had the register read one order before an amount was moved and
    // another after it, the sum would differ.
    EXPECT_TRUE(text.contains(QStringLiteral("Итого: 20,000.00"))) << text.right(400).toStdString();
}

// While a register prints, its view keeps the orders in a file of its own in
// the system's temporary folder; the file goes however the print ends:
// completed, stopped with "Стоп", or broken off by an order that cannot be
// read. A folder that cannot take the file breaks the print off too, said
// as a failure of the files.
TEST_F(PrintRunsTest, ARegisterLeavesNoTemporaryFileHoweverItsPrintEnds) {
    QTemporaryDir temp;
    // Points the program's temporary files at the empty folder above. Declared after that folder,
    // so it is undone before the folder is removed.
    const TemporaryFolderAt tmp(temp.path());
    // Hidden entries are listed as well, so a leftover whose name starts with a dot is also found.
    const auto left = [&] {
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    {
        ready(orders);
        storage::Transaction t;
        ASSERT_EQ(t.begin(5, {&orders}), 0);
        // Enough orders for the print to go on for a while, so that it can be caught in the
        // middle. They are numbered 101 to 2100.
        for (quint32 n = 1; n <= 2000; ++n) addOrderOn(100 + n, dayNumber(2024, 3, 2), "1.00");
        ASSERT_EQ(t.commit(), 0);
        orders.close();
    }
    const QString pdf = data_.path() + QStringLiteral("/register.pdf");
    const QString run = QStringLiteral("Print:VE:Reestr"), kind = QStringLiteral("F:VE:Reestr");

    EXPECT_EQ(printRegister(run, kind, false, pdf), 1);
    EXPECT_EQ(left(), QStringList());

    startRegister(run, kind, false, pdf);
    {
        // One pass of the event loop at a time, so the print, which goes on
        // a step per timer event, is caught while it runs however fast it is.
        QElapsedTimer waited;
        waited.start();
        // Ends when the progress window appears, when the run is over, or after thirty seconds;
        // the checks below tell which of these it was.
        while (!findWindow(QStringLiteral("ProgressWindow")) && outcome_ == -1 &&
               waited.elapsed() < 30000)
            QCoreApplication::processEvents();
    }
#if defined(__SANITIZE_ADDRESS__)
    // In the crowded sanitizer run the print has been seen to end inside one
    // pass of the loop; the stop is then left to the plain run.
    const bool mustCatch = false;
#else
    const bool mustCatch = true;
#endif
    if (mustCatch || findWindow(QStringLiteral("ProgressWindow"))) {
        ASSERT_NE(findWindow(QStringLiteral("ProgressWindow")), nullptr)
            << "outcome " << outcome_ << ": " << answers_.lastShown().text.toStdString();
        // Shows that the file really exists while the print runs. Without this, the empty folder
        // afterwards could simply mean that the file had gone elsewhere.
        EXPECT_EQ(left().filter(QStringLiteral("vesk-view-")).size(), 1)
            << "the view's file while the print runs";
        press(QStringLiteral("stop"));
        ASSERT_TRUE(runUntil([this] { return outcome_ != -1; }, 30000));
        EXPECT_EQ(outcome_, 2);
    } else {
        ASSERT_TRUE(runUntil([this] { return outcome_ != -1; }, 30000));
    }
    EXPECT_EQ(left(), QStringList());

    const auto brokenOff = [&](int error) {
        // The last argument queues an OK for the error message; the run waits for that answer
        // before it can end.
        startRegister(run, kind, false, pdf, QString(), QStringLiteral("01.03.2024"), true);
        ASSERT_TRUE(runUntil([this] { return outcome_ != -1; }, 30000));
        EXPECT_EQ(outcome_, 2);
        EXPECT_EQ(answers_.lastShown().caption, QStringLiteral("Ошибка считывания записи"));
        // The message closes with the error number in brackets, so the reason is checked as well
        // as the failure.
        EXPECT_TRUE(answers_.lastShown().text.contains(QStringLiteral("(%1)]").arg(error)))
            << answers_.lastShown().text.toStdString();
    };
    // An ordinary file standing where a folder is expected: no temporary file can be created
    // beneath it.
    const QString notAFolder = temp.filePath(QStringLiteral("not a folder"));
    ASSERT_TRUE(QFile(notAFolder).open(QIODevice::WriteOnly));
    qputenv("TMPDIR", notAFolder.toUtf8());
    brokenOff(SQLITE_CANTOPEN);  // the file's own failure, as the driver tells it
    qputenv("TMPDIR", temp.path().toUtf8());
    // Removed so that the last check of the folder finds only what a print has left.
    ASSERT_TRUE(QFile::remove(notAFolder));

    // One order in the middle holds a text where its date of payment
    // belongs, as a damaged file does.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(data_.path() + QStringLiteral("/VESK.TPS")), &db),
                  SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        // The table's name inside the file is looked up, not assumed; tables whose names start
        // with "vesk" or "sqlite" are passed over.
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                     "name NOT LIKE 'vesk%' AND name NOT LIKE 'sqlite%'",
                                     -1, &s, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        // Copied into a byte array at once, because the pointer SQLite returns is no longer valid
        // after the statement is finalized.
        const QByteArray table = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        // SQLite accepts a text in a numeric column, so the update succeeds and the fault shows
        // only when the record is read. Order 1100 is the thousandth of those added, so the print
        // has read many good ones before it.
        const QByteArray damage =
            "UPDATE \"" + table + "\" SET \"DATE_POL\" = 'x' WHERE NOM = 1100";
        EXPECT_EQ(sqlite3_exec(db, damage.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        // Just one damaged order; with none the print would simply complete.
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }
    brokenOff(storage::InvalidDataFile);
    EXPECT_EQ(left(), QStringList());
}

// A register a user designs with group breaks by counterparty and then by
// date: each counterparty's orders print together under its heading, the
// names in the Russian alphabet whatever their case or identifiers, the
// orders of one counterparty by date, and each group's count under it.
TEST_F(PrintRunsTest, ARegisterGroupedByCounterpartyPrintsEachGroupWholeInItsOrder) {
    // The count In_Group starts again at each break of level 1, the counterparty. The break of
    // level 2, by date, has no heading of its own and serves only to order the rows within a
    // counterparty.
    const char* grouped = R"(report kind="F:VE:Reestr" name="По получателям"
page width=420 height=594 left=30 right=20 top=20 bottom=20
font name="Arial" size=8
filter | VES:DATA >= BEGINDATE AND VES:DATA <= ENDDATE
variable name=In_Group type=count on=3 reset=1 | VES:NOM
band type=groupbreak level=1 | ORG:NAME
band type=groupheader level=1 parent=1 height=10
frame x=0 y=0 w=370 h=9 bold | ='Получатель: ' & CLIP(ORG:NAME)
band type=groupbreak level=2 | VES:DATA
band type=detail height=9
frame x=0 y=0 w=80 h=9 | ='Поручение ' & VES:NOM
frame x=80 y=0 w=60 h=9 picture=@D6. | =VES:DATA
band type=groupfooter level=1 parent=1 height=10
frame x=0 y=0 w=370 h=9 | ='Итого по получателю: ' & In_Group
)";
    ReportFormatter f;
    f.ReportInit();
    QString error;
    ASSERT_TRUE(ReadTemplateText(QString::fromUtf8(grouped), f, &error)) << error.toStdString();
    ASSERT_TRUE(WriteTemplateFile(f, templates_ + QStringLiteral("/grouped.rpt")));
    f.ReportKill();

    addOrg(4, QStringLiteral("АО Василек"), QStringLiteral("5000000004"),
           QStringLiteral("044525004"), QString(), 0);
    addOrg(5, QStringLiteral("ЗАО Яблоня"), QStringLiteral("5000000005"),
           QStringLiteral("044525005"), QString(), 0);
    // The small first letter is deliberate test data: by character codes "ип" would come after all
    // the names in capitals, but it must print between "ЗАО" and "ООО". The identifiers, 4, 5, 6
    // and 3 in printed order, do not match the first place either.
    addOrg(6, QStringLiteral("ип Березкин"), QStringLiteral("5000000006"),
           QStringLiteral("044525006"), QString(), 0);
    orgs.close();
    // Entered in number order, the counterparties mixed.
    addOrderOn(31, dayNumber(2024, 3, 5), "1.00", kRomashka);
    addOrderOn(32, dayNumber(2024, 3, 10), "2.00", 4);
    addOrderOn(33, dayNumber(2024, 3, 2), "3.00", 5);
    addOrderOn(34, dayNumber(2024, 3, 1), "4.00", kRomashka);
    addOrderOn(35, dayNumber(2024, 3, 3), "5.00", 4);
    addOrderOn(36, dayNumber(2024, 3, 3), "6.00", kRomashka);
    addOrderOn(37, dayNumber(2024, 3, 4), "7.00", 6);
    addOrderOn(38, dayNumber(2024, 4, 1), "8.00", 4);  // outside the period
    orders.close();

    const QString pdf = data_.path() + QStringLiteral("/grouped.pdf");
    ASSERT_EQ(printRegister(QStringLiteral("Print:VE:Reestr"), QStringLiteral("F:VE:Reestr"), false,
                            pdf, QStringLiteral("grouped.rpt")),
              1);
    const QString text = pdfText(pdf).join(QString());
    QStringList printed;  // headings, footers and the orders' numbers, line by line
    // Reduces the pages to the lines that matter, in printed order. An order line is cut to its
    // first two words, such as "Поручение 35", so that its date does not enter the comparison.
    for (const QString& line : text.split(u'\n')) {
        const QString t = line.simplified();
        if (t.startsWith(QStringLiteral("Получатель:")) || t.startsWith(QStringLiteral("Итого")))
            printed << t;
        else if (t.startsWith(QStringLiteral("Поручение")))
            printed << t.section(u' ', 0, 1);
    }
    EXPECT_EQ(printed,
              (QStringList{"Получатель: АО Василек", "Поручение 35", "Поручение 32",
                           "Итого по получателю: 2", "Получатель: ЗАО Яблоня", "Поручение 33",
                           "Итого по получателю: 1", "Получатель: ип Березкин", "Поручение 37",
                           "Итого по получателю: 1", "Получатель: ООО Ромашка", "Поручение 34",
                           "Поручение 36", "Поручение 31", "Итого по получателю: 3"}))
        << printed.join(u'\n').toStdString();
}

TEST_F(PrintRunsTest, ARequestsRegisterOfTheOwnOrganizationTotalsItsRequests) {
    // A second own organization, named so that it sorts last and the first row of the lookup
    // remains kOwn. Request 53 is its only request, and it must be left out although its date
    // fits.
    addOrg(2, QStringLiteral("ЯЯЯ Другая своя"), QStringLiteral("7700000002"),
           QStringLiteral("044525002"), QString(), 1);
    orgs.close();
    addRequest(51, quint32(dayNumber(2024, 3, 5)), "100.00", 1, kRomashka, kOwn);
    addRequest(52, quint32(dayNumber(2024, 3, 20)), "23.45", 1, kRomashka, kOwn);
    addRequest(53, quint32(dayNumber(2024, 3, 21)), "500.00", 1, kRomashka, 2);
    addRequest(54, quint32(dayNumber(2024, 4, 2)), "9.99", 1, kRomashka, kOwn);
    closeFixtureTables();
    const QString pdf = data_.path() + QStringLiteral("/requests_register.pdf");
    EXPECT_EQ(
        printRegister(QStringLiteral("Print:TR:Reestr"), QStringLiteral("F:TR:Reestr"), true, pdf),
        1);
    const QStringList pages = pdfText(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    // 100.00 + 23.45 = 123.45, worked out in decimals as the register's own amounts are.
    const QString total =
        (*Decimal::parse(QStringLiteral("100.00")) + *Decimal::parse(QStringLiteral("23.45")))
            .toString(2);
    for (const QString& part :
         {QStringLiteral("Р-5"), QStringLiteral("23.45"), QStringLiteral("ООО Свои рубли"),
          QStringLiteral("Документов в реестре: 2"), QStringLiteral("Требований за период: 2"),
          QStringLiteral("на сумму ") + total, QStringLiteral("Лист 1 из 1")})
        EXPECT_TRUE(p.contains(part)) << part.toStdString() << "\n" << p.toStdString();
    // The sum itself, Total_Sum and SUMMA_REESTR: three times.
    EXPECT_EQ(p.count(total), 3) << p.toStdString();
    for (const char* absent : {"500.00", "9.99"})
        EXPECT_FALSE(p.contains(QString::fromUtf8(absent))) << absent;
}

// A period that starts blank takes in the requests without a date: the
// register's own count and sum and those of Calc_Total agree.
TEST_F(PrintRunsTest, TheRequestsTotalsCountWhatTheRegisterListsWhenThePeriodStartsBlank) {
    addRequest(61, quint32(dayNumber(2024, 3, 5)), "100.00", 1, kRomashka, kOwn);
    addRequest(62, 0, "23.45", 1, kRomashka, kOwn);  // no date
    // A date months before March: with the usual start of the period it would be left out, with a
    // blank one it counts.
    addRequest(63, quint32(dayNumber(2023, 12, 31)), "5.00", 1, kRomashka, kOwn);
    addRequest(64, quint32(dayNumber(2024, 4, 1)), "9.99", 1, kRomashka, kOwn);  // after the period
    closeFixtureTables();
    const QString pdf = data_.path() + QStringLiteral("/blank_start.pdf");
    // The last argument empties the start date in the dialog, which is stored as day 0. A request
    // without a date also has day 0, so it is not before the start. Requests 61, 62 and 63 count:
    // 100.00 + 23.45 + 5.00 = 128.45.
    ASSERT_EQ(printRegister(QStringLiteral("Print:TR:Reestr"), QStringLiteral("F:TR:Reestr"), true,
                            pdf, QString(), QString()),
              1);
    EXPECT_EQ(ChosenPeriod.BEGINDATE, 0);
    const QString text = pdfText(pdf).join(QString()).simplified();
    for (const char* part :
         {"Документов в реестре: 3", "Требований за период: 3", "на сумму 128.45"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

TEST_F(PrintRunsTest, ARegisterOfSeveralPagesPutsItsTitleFirstAndTheColumnTitlesOnEveryPage) {
    // Eighty of each kind, enough to need a second page. The remainder by 28 keeps each date
    // between 1 and 28 March, inside the period, and the total is 80 times 10.00.
    for (quint32 n = 100; n < 180; ++n) {
        addOrderOn(n, dayNumber(2024, 3, 1 + int(n % 28)), "10.00");
        addRequest(n, quint32(dayNumber(2024, 3, 1 + int(n % 28))), "10.00", 1, kRomashka, kOwn);
    }
    orders.close();
    closeFixtureTables();
    const struct {
        const char *run, *kind, *title;
    } cases[] = {
        {"Print:VE:Reestr", "F:VE:Reestr", "РЕЕСТР ПЛАТЕЖНЫХ ПОРУЧЕНИЙ № Р-5"},
        {"Print:TR:Reestr", "F:TR:Reestr", "РЕЕСТР ПЛАТЕЖНЫХ ТРЕБОВАНИЙ № Р-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        const QString pdf =
            data_.path() + QStringLiteral("/%1.pdf").arg(QString::fromLatin1(c.kind).remove(u':'));
        ASSERT_EQ(
            printRegister(QString::fromLatin1(c.run), QString::fromLatin1(c.kind), false, pdf), 1);
        const QStringList pages = pdfText(pdf);
        // With a single page the rule about later pages would never be put to the test.
        ASSERT_GE(pages.size(), 2);
        // "10.00" stands in every record, so it marks the first record of a page.
        expectHeadings(pages, QString::fromUtf8(c.title), QStringLiteral("Расчетный счет"),
                       QStringLiteral("10.00"));
        // The total is an amount with its kopecks, also when they are 00.
        EXPECT_TRUE(pages.back().contains(QStringLiteral("Итого:"))) << pages.back().toStdString();
        EXPECT_TRUE(pages.back().contains(QStringLiteral("800.00"))) << pages.back().toStdString();
    }
}

TEST_F(PrintRunsTest, ACancelledPeriodDialogPrintsNoRegister) {
    ChosenReportPath = templates_;
    ChosenReportFile = fileOf(QStringLiteral("F:VE:Reestr"));
    outcome_ = -1;
    runOnNewThread([this] {
        callProcedure(QStringLiteral("Print:VE:Reestr"));
        outcome_ = int(ActionOutcome.get());
    });
    Window* w = findWindow(QStringLiteral("setup:print"));
    ASSERT_NE(w, nullptr);
    closeWindow(w);
    ASSERT_TRUE(runUntil([this] { return outcome_ != -1; }, 30000));
    EXPECT_EQ(outcome_, 2);
    // The period dialog comes before the print dialog, and cancelling it must end the run without
    // opening the second.
    EXPECT_EQ(findWindow(QStringLiteral("ReportPrintDialog")), nullptr);
}

TEST_F(PrintRunsTest, TheOrganizationRegisterListsEveryOrganization) {
    // Sixty more besides the two seeded ones, which gives the 62 expected at the end and more than
    // one page.
    for (quint32 id = 10; id < 70; ++id)
        addOrg(id, QStringLiteral("Организация %1").arg(id), QStringLiteral("50000%1").arg(id),
               QStringLiteral("0445250%1").arg(id), QString(), 0);
    orgs.close();
    ChosenReportPath = templates_;
    ChosenReportFile = fileOf(QStringLiteral("F:Print:Org"));
    outcome_ = -1;
    runOnNewThread([this] {
        callProcedure(QStringLiteral("Print:Org"));
        outcome_ = int(ActionOutcome.get());
    });
    // This run has no period to ask for, so the print dialog is its first window.
    ASSERT_NE(findWindow(QStringLiteral("ReportPrintDialog")), nullptr);
    const QString pdf = data_.path() + QStringLiteral("/organizations.pdf");
    press(QStringLiteral("printToFile"));
    answers_.pushPath(pdf);
    press(QStringLiteral("ok"));
    ASSERT_TRUE(runUntil([this] { return outcome_ != -1; }, 30000));
    EXPECT_EQ(outcome_, 1);
    const QStringList pages = pdfText(pdf);
    ASSERT_GT(pages.size(), 1);
    const QString all = pages.join(QString());
    EXPECT_TRUE(pages.back().contains(QStringLiteral("Всего организаций: 62")))
        << pages.back().toStdString();
    for (const QString& name : {QStringLiteral("ООО Свои рубли"), QStringLiteral("ООО Ромашка"),
                                QStringLiteral("Организация 10"), QStringLiteral("Организация 69")})
        EXPECT_TRUE(all.contains(name)) << name.toStdString();
    // Both places take the same number: the last sheet must be numbered with the total of sheets.
    EXPECT_TRUE(pages.back().contains(QStringLiteral("Лист %1 из %1").arg(pages.size())));
    expectHeadings(pages, QStringLiteral("СПРАВОЧНИК ОРГАНИЗАЦИЙ"),
                   QStringLiteral("Банк, корр. счет"), QStringLiteral("АКБ Надежный"));
}

// While a designer is open a second design request does nothing: it opens
// no template and asks nothing, and the open designer stays the one the
// program knows of. Once it has closed, the next request designs again.
TEST_F(PrintRunsTest, OneDesignerAtATime) {
    RegisterDeskTop();
    // Starts a design request and returns the number of its thread. The outcome is written through
    // the pointer when the request ends, which for a working designer is only after its window
    // closes, so the variable must still exist then.
    const auto design = [this](const QString& file, int* outcome) {
        ChosenReportPath = templates_;
        ChosenReportFile = file;
        ReportDesignMode = 1;
        *outcome = -1;
        return runOnNewThread(
            [outcome] {
                callProcedure(QStringLiteral("Print:Vesk"));
                *outcome = int(ActionOutcome.get());
            },
            50000);
    };
    int first = -1, second = -1;
    const int designer = design(fileOf(QStringLiteral("F:Vesk")), &first);
    ASSERT_NE(findWindow(QStringLiteral("DeskTop")), nullptr);
    // The open designer is known by its thread number; this is what a second request is held
    // against.
    EXPECT_EQ(DesignerThread, designer);

    // A template of another kind would ask whether to change its kind.
    const qsizetype asked = answers_.shown().size();
    design(fileOf(QStringLiteral("F:Treb")), &second);
    ASSERT_TRUE(runUntil([&] { return second != -1; }, 30000));
    // The second request ends by itself with 2, without any window for the test to close.
    EXPECT_EQ(second, 2);
    EXPECT_EQ(answers_.shown().size(), asked);
    EXPECT_EQ(DesignerThread, designer);
    // The first request is still running, so its designer was not closed in favour of the second.
    EXPECT_EQ(first, -1);

    closeWindow(findWindow(QStringLiteral("DeskTop")));
    ASSERT_TRUE(runUntil([&] { return first != -1; }, 30000));
    // Back to 0 when the window closes. If it kept the old number, the next request would be
    // turned away as well.
    EXPECT_EQ(DesignerThread, 0);
    const int next = design(fileOf(QStringLiteral("F:Vesk")), &second);
    ASSERT_NE(findWindow(QStringLiteral("DeskTop")), nullptr);
    EXPECT_EQ(DesignerThread, next);
    closeWindow(findWindow(QStringLiteral("DeskTop")));
    ASSERT_TRUE(runUntil([&] { return second != -1; }, 30000));
    // Takes away what RegisterDeskTop put in place, so that later tests run without a designer.
    SetDeskTopProcedure({});
}

// The progress of a print counts the records the print shows, not the
// table: one order of several is the whole of its print.
TEST_F(PrintRunsTest, TheProgressCountsTheRecordsThePrintShows) {
    // Takes the place of the printing step: it opens the view, notes the number of records the
    // progress would run to and closes the view again. Nothing reaches the printer, and no dialog
    // has to be answered.
    class CountingRun : public VeskRun {
    public:
        quint32 counted = 0;

    protected:
        void PrintDocument() override {
            OpenView();
            // Read between opening and closing, since the figure belongs to the open view.
            counted = MAXPROCESSEDRECORDS;
            CloseView();
        }
    };
    ChosenReportPath = templates_;
    ChosenReportFile = fileOf(QStringLiteral("F:Vesk"));
    CurrentRec = 17;
    quint32 counted = 0;
    bool done = false;
    runOnNewThread([&] {
        CountingRun run;
        run.Run();
        counted = run.counted;
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }, 30000));
    // Three orders are seeded, but the form of order 17 shows one.
    EXPECT_EQ(counted, 1u);
}

// An order printed on a form whose filter picks it by number reads only that
// order; every other filter reads them all. Either way exactly the orders
// the filter selects are printed. Seen() counts the records the filter was
// asked about (it comes first, so it sees every record read).
TEST_F(PrintRunsTest, AFormReadsOnlyTheOrdersItsFilterCanSelectAndPrintsWhatItSelects) {
    // Its number equals the identifier of the counterparty, 3, so a filter comparing the two
    // fields has one match. With it the table holds four orders, which is why a full reading
    // counts 4.
    addOrder(3, "30.00", QStringLiteral("Номер как у получателя"));  // VES:NOM = ORG:ID_ORG
    orders.close();
    // A filter can be read by number when the comparison with a value known beforehand is joined
    // to the rest by AND, in either order of its sides. With OR, with NOT, or with a field on the
    // other side, other orders could match too, so all four are read.
    const struct {
        const char* filter;
        const char* extra;  // more template lines
        QStringList printed;
        // How many records the filter must have been asked about; -1 where the filter does not
        // call Seen() and there is nothing to count.
        int read;
    } cases[] = {
        {"VES:NOM = CurrentRec", "", {"17"}, -1},
        {"Seen() AND VES:NOM = CurrentRec", "", {"17"}, 1},
        {"Seen() AND CurrentRec = VES:NOM", "", {"17"}, 1},
        {"Seen() AND VES:NOM = 18", "", {"18"}, 1},
        {"Seen() AND VES:NOM = '16'", "", {"16"}, 1},
        {"Seen() AND VES:NOM = CurrentRec AND VES:SUMMA1 > 1000", "", {"17"}, 1},
        {"Seen() AND VES:NOM = 17.5 OR VES:NOM = 16", "", {"16"}, 4},
        {"Seen() AND (VES:NOM = CurrentRec OR VES:NOM = 18)", "", {"17", "18"}, 4},
        {"Seen() AND NOT VES:NOM = CurrentRec", "", {"3", "16", "18"}, 4},
        {"Seen() AND VES:NOM = ORG:ID_ORG", "", {"3"}, 4},
        {"Seen() AND VES:NOM <> CurrentRec AND VES:NOM = 16", "", {"16"}, 1},
        // Sorted by the group break, still only the order asked for; each
        // record is asked about once, when the view selects it.
        {"Seen() AND VES:NOM = CurrentRec",
         "band type=groupbreak level=1 | ORG:NAME\nband type=groupheader level=1 parent=1 "
         "height=9\n"
         "frame x=0 y=0 w=200 h=9 | ='Получатель ' & CLIP(ORG:NAME)\n",
         {"17"},
         1},
        {"Seen() AND VES:NOM > 0",
         "band type=groupbreak level=1 | VES:PRIM\nband type=groupheader level=1 parent=1 "
         "height=9\n"
         "frame x=0 y=0 w=200 h=9 | =VES:PRIM\n",
         {"16", "3", "17", "18"},
         4},
        // The template's own CurrentRec hides the run's: nothing to read by.
        {"Seen() AND VES:NOM = CurrentRec",
         "variable name=CurrentRec type=count on=3 reset=1 | VES:NOM\n",
         {},
         4},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const QString text = QStringLiteral(
                                 "report kind=\"F:Vesk\" name=\"Отбор\"\n"
                                 "page width=420 height=594 left=30 right=20 top=20 bottom=20\n"
                                 "font name=\"Arial\" size=8\n"
                                 "filter | %1\n%2"
                                 "band type=detail height=9\n"
                                 "frame x=0 y=0 w=80 h=9 | ='Поручение ' & VES:NOM\n")
                                 .arg(QString::fromUtf8(c.filter), QString::fromUtf8(c.extra));
        ReportFormatter f;
        f.ReportInit();
        QString error;
        ASSERT_TRUE(ReadTemplateText(text, f, &error)) << error.toStdString();
        const QString file = QStringLiteral("select%1.rpt").arg(++n);
        ASSERT_TRUE(WriteTemplateFile(f, templates_ + u'/' + file));
        f.ReportKill();

        const QString pdf = data_.path() + QStringLiteral("/select%1.pdf").arg(n);
        ChosenReportPath = templates_;
        ChosenReportFile = file;
        // The same for every case, so that "CurrentRec" in a filter means order 17.
        CurrentRec = 17;
        reportPrinter().setOutputFormat(QPrinter::PdfFormat);
        reportPrinter().setOutputFileName(pdf);
        int read = 0;
        outcome_ = -1;
        runOnNewThread([this, &read] {
            // Bound on the run's own thread, before the run starts, so the filter can find the
            // name. It returns 1, which counts as true, so calling it in an AND does not change
            // what is selected.
            bindProcedure(QStringLiteral("Seen"), 0, [&read](const QStringList&) {
                ++read;
                return Value(qint64(1));
            });
            callProcedure(QStringLiteral("Print:Vesk"));
            outcome_ = int(ActionOutcome.get());
        });
        ASSERT_TRUE(runUntil([this] { return outcome_ != -1; }, 30000));
        reportPrinter().setOutputFileName(QString());
        // Where no order is expected the outcome is left open, and only the empty list of printed
        // numbers is checked.
        if (!c.printed.isEmpty()) {
            EXPECT_EQ(outcome_, 1);
        }
        QStringList printed;
        for (const QString& line : pdfText(pdf).join(QString()).split(u'\n')) {
            const QString t = line.simplified();
            if (t.startsWith(QStringLiteral("Поручение "))) printed << t.section(u' ', 1, 1);
        }
        // Compares the order of printing as well as the choice. Grouped by purpose the orders come
        // as 16, 3, 17, 18: "Аванс", "Номер", then the two that begin with "Оплата".
        EXPECT_EQ(printed, c.printed) << printed.join(u' ').toStdString();
        if (c.read >= 0) {
            EXPECT_EQ(read, c.read);
        }
    }
}

}  // namespace
}  // namespace vesk::test
