/*
 * Creates template files through the report engine's own save function, whose path question is
 * answered in advance, and reads, writes and dates files directly. The base fixture gives each
 * test its own configuration folder and resets the report values before and after it.
 */
#include "report_tree_fixture.h"

#include <QFile>

#include "reports/file/template_file.h"
#include "reports/model/local_text.h"
#include "reports/model/report_band.h"
#include "reports/model/report_formatter.h"
#include "reports/model/report_frame.h"
#include "support/answers.h"

namespace vesk::test {

void writeTemplate(const QString& path, const QString& type, const QString& name, int frames) {
    Answers answers;
    // Queued before the save, which takes its path from this answer.
    answers.pushPath(path);
    ReportFormatter f;
    f.ReportInit();
    f.REPORTTYPE = type;
    f.REPORTNAME = name;
    if (frames > 0) {
        ReportBand& band = f.AddBand(BandType::Detail);
        // Every frame holds 200 copies of one letter, and the letters repeat after 30 frames.
        for (int i = 0; i < frames; ++i)
            f.AddFrame(band).CONTENTS = QString(200, QChar(u'а' + i % 30));
    }
    ASSERT_TRUE(SaveReportAs(f)) << path.toStdString();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void setChanged(const QString& path, const QDateTime& when) {
    QFile f(path);
    // Read-write mode keeps the content, which write-only would truncate, and the time can be set
    // only on an open file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

void TemplateFolderTest::SetUp() {
    savedConfig_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    ResetReportValues();
}

void TemplateFolderTest::TearDown() {
    ResetReportValues();
    qputenv("XDG_CONFIG_HOME", savedConfig_);
}

}  // namespace vesk::test
