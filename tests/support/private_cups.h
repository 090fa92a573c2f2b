#pragma once
// A CUPS server of a test's own (own configuration, spool and port, stopped
// when it goes), with queues through the PDF printer driver: printers are
// reached the way a user's printer is, and what they printed is read back.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vesk::test {

class PrivateCups {
public:
    PrivateCups() = default;
    ~PrivateCups() { stop(); }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Why no server can be started here (a program or the driver is not
    // installed); empty when it can.
    static QString missing();

    // Starts the server and points this process's printing at it: call
    // before Qt Print Support first asks for a printer. False, with `why`.
    bool start(QString* why);
    void stop();

    // Adds a queue printing through the PDF driver. False, with `why`.
    bool addPdfQueue(const QString& name, QString* why);

    QString host() const;
    // The end of the server's error log.
    QString log() const;
    // Jobs not yet completed.
    QString pendingJobs() const;
    // The number of jobs `queue` has completed.
    int completedJobs(const QString& queue) const;

    // The folder the PDF driver writes a user's jobs into.
    static QString pdfDriverOutFolder(const QString& queue);
    // The file the driver wrote in `folder` for the job titled `title`,
    // waited for; blank when none came.
    QString waitForJobFile(const QString& folder, const QString& title) const;

private:
    QTemporaryDir dir_;
    QString root_;
    int port_ = 0;
    QProcess server_;
};

}  // namespace vesk::test
