#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include "support/private_cups.h"

namespace vesk::test {

namespace {

const QString kPdfDriver = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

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

// Runs a CUPS client program; its output.
QString client(const QString& program, const QStringList& args, bool* ok = nullptr) {
    QProcess p;
    p.start(findProgram(program), args);
    const bool finished = p.waitForFinished(15000);
    if (ok) *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

bool fail(QString* why, const QString& what) {
    if (why) *why = what;
    return false;
}

}  // namespace

QString PrivateCups::missing() {
    for (const char* program : {"cupsd", "lpadmin", "lpstat"})
        if (findProgram(QString::fromLatin1(program)).isEmpty())
            return QStringLiteral("%1 is not installed (Debian packages cups, cups-client)")
                .arg(QString::fromLatin1(program));
    if (!QFileInfo::exists(kPdfDriver))
        return QStringLiteral(
            "the PDF printer driver is not installed "
            "(Debian package printer-driver-cups-pdf)");
    return {};
}

bool PrivateCups::start(QString* why) {
    if (!dir_.isValid()) return fail(why, QStringLiteral("no temporary folder"));
    root_ = dir_.path();
    // The filters run as the spooler's own user: they must reach the spool.
    chmod(QFile::encodeName(root_).constData(), 0755);
    for (const char* sub : {"conf", "spool", "spool/tmp", "state", "cache", "log"})
        QDir(root_).mkpath(QString::fromLatin1(sub));
    chmod(QFile::encodeName(root_ + QStringLiteral("/spool/tmp")).constData(), 01777);
    const QString files = QStringLiteral(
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
        server_.start(
            findProgram(QStringLiteral("cupsd")),
            {QStringLiteral("-f"), QStringLiteral("-c"), root_ + QStringLiteral("/conf/cupsd.conf"),
             QStringLiteral("-s"), root_ + QStringLiteral("/conf/cups-files.conf")});
        if (!server_.waitForStarted(5000)) return fail(why, QStringLiteral("cupsd did not start"));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && server_.state() == QProcess::Running) {
            if (client(QStringLiteral("lpstat"),
                       {QStringLiteral("-h"), host(), QStringLiteral("-r")})
                    .contains(QStringLiteral("is running"))) {
                // Qt reaches the printers through the server named here.
                qputenv("CUPS_SERVER", host().toUtf8());
                return true;
            }
            QThread::msleep(100);
        }
        stop();
    }
    return fail(why, QStringLiteral("cupsd did not answer: ") + log());
}

void PrivateCups::stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(10000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

bool PrivateCups::addPdfQueue(const QString& name, QString* why) {
    bool ok = false;
    const QString added = client(
        QStringLiteral("lpadmin"),
        {QStringLiteral("-h"), host(), QStringLiteral("-p"), name, QStringLiteral("-v"),
         QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), kPdfDriver, QStringLiteral("-E")},
        &ok);
    return ok || fail(why, added);
}

QString PrivateCups::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QString PrivateCups::log() const {
    QFile f(root_ + QStringLiteral("/log/error_log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(4000))
                                       : QString();
}

QString PrivateCups::pendingJobs() const {
    return client(QStringLiteral("lpstat"), {QStringLiteral("-h"), host(), QStringLiteral("-o")})
        .trimmed();
}

int PrivateCups::completedJobs(const QString& queue) const {
    const QString jobs = client(QStringLiteral("lpstat"),
                                {QStringLiteral("-h"), host(), QStringLiteral("-W"),
                                 QStringLiteral("completed"), QStringLiteral("-o"), queue});
    int count = 0;
    for (const QString& line : jobs.split(u'\n'))
        if (line.startsWith(queue + u'-')) ++count;
    return count;
}

// The driver's "Out" setting (the queue's own configuration first), with
// ${HOME} and ${USER} of the job's owner, who is the user running the test.
QString PrivateCups::pdfDriverOutFolder(const QString& queue) {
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
    if (const passwd* user = getpwuid(getuid())) {
        out.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(user->pw_dir));
        out.replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(user->pw_name));
    }
    return out;
}

QString PrivateCups::waitForJobFile(const QString& folder, const QString& title) const {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 40000) {
        if (pendingJobs().isEmpty()) {
            const QStringList found =
                QDir(folder).entryList({title + QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
            if (!found.isEmpty()) return QDir(folder).filePath(found.first());
        }
        QThread::msleep(200);
    }
    return {};
}

}  // namespace vesk::test
