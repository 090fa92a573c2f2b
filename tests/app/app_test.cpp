#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "support/data_folder.h"

namespace {

// The built program, copied into a fresh folder so its configuration and
// settings files are made there and nowhere else.
TEST(Program, StartsInAnEmptyDataFolderShowsItsFrameAndExitsCleanly) {
    vesk::test::DataFolder data;
    const QString program = data.file("vesk");
    ASSERT_TRUE(QFile::copy(VESK_BINARY_DIR "/src/app/vesk", program));
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", data.file("config"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(data.path());
    p.start(program, {"--check-start"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), "Зорвел!!!");

    // The data files were made in the current folder, the settings beside the program.
    for (const char* name : {"ORGAN.TPS", "VESK.TPS", "TREB.TPS", "VALUTA.TPS", "KONFIG.TPS"})
        EXPECT_TRUE(QFile::exists(data.file(name))) << name;
    EXPECT_TRUE(QFile::exists(data.file("vesk.ini")));
}

}  // namespace
