// The mark of a run: a run that did not end normally makes the next one
// check every data file at its first open.

#include "data/run_marker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "data/table_use.h"
#include "data/tables.h"
#include "data_test_support.h"
#include "platform/storage/errors.h"
#include "support/answers.h"
#include "support/damage.h"

namespace vesk {
namespace {

class RunMark : public ::testing::Test {
protected:
    RunMark() : saved_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    ~RunMark() override {
        EndProgramRun();
        storage::checkFilesOnFirstOpen(false);
        if (saved_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", saved_);
    }
    QStringList marks() const {
        return QDir(config_.path() + "/vesk").entryList({"run-*.mark"}, QDir::Files);
    }
    // The mark a killed run left behind.
    void leaveMark(const QString& name) {
        QDir().mkpath(config_.path() + "/vesk");
        QFile f(config_.path() + "/vesk/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    test::DataFolder config_;
    QByteArray saved_;
};

TEST_F(RunMark, ARunThatEndsLeavesNoMark) {
    EXPECT_FALSE(MarkProgramRun());
    EXPECT_EQ(marks().size(), 1);
    EndProgramRun();
    EXPECT_TRUE(marks().isEmpty());
    EXPECT_FALSE(MarkProgramRun());
}

TEST_F(RunMark, AMarkNoRunHoldsMeansTheLastRunDidNotEnd) {
    leaveMark("run-4242.mark");
    EXPECT_TRUE(MarkProgramRun());
    EXPECT_EQ(marks().size(), 1) << "the old mark is gone, this run's is there";
    EndProgramRun();
    EXPECT_FALSE(MarkProgramRun());  // told once
}

TEST_F(RunMark, TheMarkOfARunStillGoingCountsForNothing) {
    leaveMark("run-77.mark");
    // Held as the live run holds it.
    const int fd = ::open(QFile::encodeName(config_.path() + "/vesk/run-77.mark").constData(),
                          O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_len = 1;
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &fl), 0);
    EXPECT_FALSE(MarkProgramRun());
    EXPECT_EQ(marks().size(), 2);
    ::close(fd);
}

// After a run that did not end, a damaged key page is found at the first
// open and rebuilt there, before any list comes up short.
TEST_F(RunMark, AfterARunThatDidNotEndTheStandardOpenRepairsDamage) {
    test::DataFiles data;
    test::Answers answers;
    OpenTable(ORGANIZ);
    for (quint32 id = 1; id <= 4; ++id) {
        ORGANIZ.clear();
        ORGANIZ->ID_ORG = id;
        ORGANIZ->NAME = QStringLiteral("Фирма %1").arg(id);
        ASSERT_EQ(ORGANIZ.add(), 0);
    }
    ORGANIZ.close();
    ASSERT_TRUE(test::damagePageOf(data.file("ORGAN.TPS"), "RECORDS:BY_NAME"));
    leaveMark("run-4242.mark");
    ASSERT_TRUE(MarkProgramRun());

    OpenTable(ORGANIZ);
    ASSERT_TRUE(ORGANIZ.isOpen());
    int listed = 0;
    ORGANIZ.setKey(ORGANIZ.key("ORG:BY_NAME"));
    while (ORGANIZ.next() == 0) ++listed;
    EXPECT_EQ(listed, 4);
    EXPECT_EQ(storage::errorCode(), storage::RecordNotAvailable);
    ORGANIZ.close();
    EXPECT_TRUE(answers.shown().isEmpty());
}

}  // namespace
}  // namespace vesk
