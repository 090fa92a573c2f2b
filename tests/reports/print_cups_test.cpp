// Printing through a real CUPS queue, the way a user's printer is reached:
// a private CUPS server (own configuration, spool and port, stopped at the
// end) with a PDF queue, pages sent through Qt Print Support, and the PDF
// the queue wrote read back.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "platform/ui/window.h"
#include "print_fixture.h"
#include "reports/local_text.h"
#include "reports/print_dialog.h"
#include "reports/print_pages.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

QString findProgram(const QString& name) {
    return QStandardPaths::findExecutable(
        name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
               QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/bin")});
}

bool writeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(text.toUtf8());
    return true;
}

// Runs a CUPS client program against the private server; its output.
QString client(const QString& program, const QStringList& args, bool* ok = nullptr) {
    QProcess p;
    p.start(findProgram(program), args);
    const bool finished = p.waitForFinished(15000);
    if (ok) *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

// The folder the PDF driver writes a user's jobs into: its "Out" setting
// (the queue's own configuration first), with ${HOME} and ${USER} of the
// job's owner, who is the user running this test.
QString pdfDriverOutFolder(const QString& queue) {
    QString out = QStringLiteral("${HOME}/PDF");
    for (const QString& conf : {QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue),
                                QStringLiteral("/etc/cups/cups-pdf.conf")}) {
        QFile f(conf);
        if (!f.open(QIODevice::ReadOnly)) continue;
        static const QRegularExpression line(QStringLiteral("^\\s*Out\\s+(\\S.*)$"));
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QRegularExpressionMatch m = line.match(QString::fromLocal8Bit(raw).trimmed());
            if (m.hasMatch()) out = m.captured(1).trimmed();
        }
        break;
    }
    const passwd* user = getpwuid(getuid());
    if (user) {
        out.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(user->pw_dir));
        out.replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(user->pw_name));
    }
    return out;
}

// A CUPS server of the test's own, stopped when it goes.
class PrivateCups {
public:
    bool start(QString* why) {
        if (!dir_.isValid()) return fail(why, QStringLiteral("no temporary folder"));
        root_ = dir_.path();
        // The filters run as the spooler's own user: they must reach the spool.
        QFile::setPermissions(root_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
        for (const char* sub : {"conf", "spool", "spool/tmp", "state", "cache", "log"})
            QDir(root_).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(root_ + QStringLiteral("/spool/tmp"),
                              QFileDevice::Permissions(0x7777));
        chmod(QFile::encodeName(root_ + QStringLiteral("/spool/tmp")).constData(), 01777);
        const QString files =
            QStringLiteral(
                "ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                "StateDir %1/state\nCacheDir %1/cache\nErrorLog %1/log/error_log\n"
                "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                "SystemGroup root\n")
                .arg(root_);
        if (!writeFile(root_ + QStringLiteral("/conf/cups-files.conf"), files))
            return fail(why, QStringLiteral("cannot write cups-files.conf"));
        // A port of our own; another one when it is taken.
        const int base = 20000 + int(QRandomGenerator::global()->bounded(20000));
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = base + attempt * 97;
            const QString conf =
                QStringLiteral(
                    "Listen 127.0.0.1:%1\nLogLevel info\nBrowsing Off\nWebInterface No\n"
                    "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                    "</Location>\n<Location /admin>\n  Order allow,deny\n  Allow all\n"
                    "</Location>\n<Policy default>\n  <Limit All>\n    Order allow,deny\n"
                    "    Allow all\n  </Limit>\n</Policy>\n")
                    .arg(port_);
            if (!writeFile(root_ + QStringLiteral("/conf/cupsd.conf"), conf))
                return fail(why, QStringLiteral("cannot write cupsd.conf"));
            server_.setProcessChannelMode(QProcess::MergedChannels);
            server_.start(findProgram(QStringLiteral("cupsd")),
                          {QStringLiteral("-f"), QStringLiteral("-c"),
                           root_ + QStringLiteral("/conf/cupsd.conf"), QStringLiteral("-s"),
                           root_ + QStringLiteral("/conf/cups-files.conf")});
            if (!server_.waitForStarted(5000))
                return fail(why, QStringLiteral("cupsd did not start"));
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 10000 && server_.state() == QProcess::Running) {
                if (client(QStringLiteral("lpstat"),
                           {QStringLiteral("-h"), host(), QStringLiteral("-r")})
                        .contains(QStringLiteral("is running")))
                    return true;
                QThread::msleep(100);
            }
            stop();
        }
        return fail(why, QStringLiteral("cupsd did not answer: ") + log());
    }
    ~PrivateCups() { stop(); }

    void stop() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QString log() const {
        QFile f(root_ + QStringLiteral("/log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(4000))
                                           : QString();
    }
    // Jobs not yet completed.
    QString pendingJobs() const {
        return client(QStringLiteral("lpstat"),
                      {QStringLiteral("-h"), host(), QStringLiteral("-o")})
            .trimmed();
    }

private:
    static bool fail(QString* why, const QString& what) {
        if (why) *why = what;
        return false;
    }
    QTemporaryDir dir_;
    QString root_;
    int port_ = 0;
    QProcess server_;
};

// The file the queue wrote for the job titled `title`, waited for.
QString waitForJobFile(const PrivateCups& cups, const QString& folder, const QString& title) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 40000) {
        if (cups.pendingJobs().isEmpty()) {
            const QStringList found =
                QDir(folder).entryList({title + QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
            if (!found.isEmpty()) return QDir(folder).filePath(found.first());
        }
        QThread::msleep(200);
    }
    return {};
}

// A private server with the queues a test adds; Qt sees only these.
class PrintThroughCups : public ::testing::Test {
protected:
    void SetUp() override {
        if (findProgram(QStringLiteral("cupsd")).isEmpty())
            GTEST_SKIP()
                << "cupsd is not installed (Debian packages cups, printer-driver-cups-pdf)";
        ASSERT_TRUE(QFileInfo::exists(ppd_)) << "the PDF printer driver is not installed";
        QString why;
        ASSERT_TRUE(cups_.start(&why)) << why.toStdString();
        // Qt reaches the printers through the server named here; set before
        // Qt Print Support first asks for a printer (each test runs in a
        // process of its own).
        qputenv("CUPS_SERVER", cups_.host().toUtf8());
    }
    void TearDown() override { cups_.stop(); }

    // Adds a PDF queue; its printer as Qt sees it.
    QPrinterInfo addQueue(const QString& name) {
        bool ok = false;
        const QString added = client(
            QStringLiteral("lpadmin"),
            {QStringLiteral("-h"), cups_.host(), QStringLiteral("-p"), name, QStringLiteral("-v"),
             QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), ppd_, QStringLiteral("-E")},
            &ok);
        EXPECT_TRUE(ok) << added.toStdString();
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        EXPECT_FALSE(info.isNull())
            << "Qt does not see the queue; printers: "
            << QPrinterInfo::availablePrinterNames().join(u',').toStdString();
        return info;
    }

    const QString ppd_ = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
    PrivateCups cups_;
};

TEST_F(PrintThroughCups, TwoCollatedCopiesOfThePagesReachThePdfQueue) {
    const QPrinterInfo info = addQueue(QStringLiteral("PDF"));
    ASSERT_FALSE(info.isNull());
    PrivateCups& cups = cups_;

    QTemporaryDir pagesDir;
    const QStringList pages = makePageFiles(pagesDir.path(), 3);
    ASSERT_EQ(pages.size(), 3);

    const QString folder = pdfDriverOutFolder(QStringLiteral("PDF"));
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

    const QString written = waitForJobFile(cups, folder, title);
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
