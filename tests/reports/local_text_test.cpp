/*
 * Checks how LocalText chooses between an English text, a Russian one and an entry in an ini file,
 * depending on the global ReportLanguage. The fixture points XDG_CONFIG_HOME at a folder of its
 * own before a test body runs, so lookups land in a file the test controls. A test seeds that file
 * if it needs one, sets the language, calls page() or LocalText, and then compares the text
 * returned and, where it matters, what the file holds afterwards.
 */
#include "reports/model/local_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/ini/ini.h"
#include "support/data_folder.h"

namespace vesk {
namespace {

// Every test gets its own configuration folder, so the override file starts
// out missing, and the language back at its start value afterwards.
class LocalTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", saved_);
        // ReportLanguage is global and outlives a test; without this reset StartsInRussian would
        // depend on which test ran before it.
        ResetReportValues();  // as the program starts
    }
    QString overrideFile() const { return config_.path() + QStringLiteral("/vesk/dlx_nls.ini"); }
    // A missing file and an empty one both give empty bytes, so a test for absence has to ask
    // QFileInfo::exists instead.
    QByteArray overrideBytes() const {
        QFile file(overrideFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeOverride(const QByteArray& text) {
        QDir().mkpath(config_.path() + QStringLiteral("/vesk"));
        // WriteOnly truncates, so a second call replaces the earlier content. The file closes when
        // the helper returns, which puts the text on disk before LocalText looks for it.
        QFile file(overrideFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString page() const {
        return LocalText(QStringLiteral("Page:"), QStringLiteral("Лист:"), QStringLiteral("Page:"),
                         QStringLiteral("ProgressWindow"));
    }

    test::DataFolder config_;
    QByteArray saved_;
};

TEST_F(LocalTextTest, StartsInRussian) {
    EXPECT_EQ(ReportLanguage.text(), u"Russian");
    EXPECT_EQ(page(), u"Лист:");
}

TEST_F(LocalTextTest, BuiltInLanguagesNeverTouchTheOverrideFile) {
    // "Seite:" differs from both built-in texts, so a stray read would show in page() and a stray
    // write in the byte comparison.
    const QByteArray stored = "[ProgressWindow]\nPage:=Seite:\n";
    writeOverride(stored);
    ReportLanguage = QStringLiteral("Russian");
    EXPECT_EQ(page(), u"Лист:");
    ReportLanguage = QStringLiteral("English");
    EXPECT_EQ(page(), u"Page:");
    EXPECT_EQ(overrideBytes(), stored);
}

TEST_F(LocalTextTest, EnglishCreatesNoOverrideFile) {
    ReportLanguage = QStringLiteral("English");
    EXPECT_EQ(page(), u"Page:");
    EXPECT_FALSE(QFileInfo::exists(overrideFile()));
}

TEST_F(LocalTextTest, OtherLanguageReadsTheOverride) {
    // Section and key are in lower case here while page() asks for "ProgressWindow" and "Page:",
    // so the lookup has to ignore case.
    writeOverride("[progresswindow]\npage:=Seite:\n");
    ReportLanguage = QStringLiteral("Deutsch");
    EXPECT_EQ(page(), u"Seite:");
}

TEST_F(LocalTextTest, OtherLanguageWritesTheEnglishTextWhenMissingOrBlank) {
    ReportLanguage = QStringLiteral("Deutsch");
    EXPECT_EQ(page(), u"Page:");
    // The default "-" would come back if the key had not been stored.
    EXPECT_EQ(getIni(u"ProgressWindow", u"Page:", u"-", overrideFile()), u"Page:");

    writeOverride("[ProgressWindow]\nPage:=   \nRecords:=Datensätze:\n");
    EXPECT_EQ(page(), u"Page:");
    EXPECT_EQ(getIni(u"ProgressWindow", u"Page:", u"-", overrideFile()), u"Page:");
    // The other keys stay as the translator wrote them.
    EXPECT_EQ(getIni(u"ProgressWindow", u"Records:", u"-", overrideFile()), u"Datensätze:");
}

TEST_F(LocalTextTest, OverrideIsCutTo512Characters) {
    writeOverride("[S]\nK=" + QByteArray(600, 'x') + "\n");
    ReportLanguage = QStringLiteral("Deutsch");
    EXPECT_EQ(LocalText(QStringLiteral("e"), QStringLiteral("r"), QStringLiteral("K"),
                        QStringLiteral("S")),
              QString(512, u'x'));
}

// The comparison is case-sensitive and works on seven characters: "Russians" loses its last letter
// and matches, while "Rus" and " Russian" do not.
TEST_F(LocalTextTest, OnlyTheExactNamesPickBuiltInTexts) {
    writeOverride("[ProgressWindow]\nPage:=override\n");
    const struct {
        const char* language;
        const char* expected;
    } cases[] = {
        {"Russian", "Лист:"},    {"English", "Page:"},
        {"Russian  ", "Лист:"},  // trailing blanks of the 7-character text
        {"Russians", "Лист:"},   // kept to its first 7 characters
        {"russian", "override"}, {"ENGLISH", "override"},
        {"", "override"},        {" Russian", "override"},
        {"Rus", "override"},
    };
    for (const auto& c : cases) {
        ReportLanguage = QString::fromUtf8(c.language);
        EXPECT_EQ(page(), QString::fromUtf8(c.expected)) << '"' << c.language << '"';
    }
}

TEST_F(LocalTextTest, UnwritableOverrideStillGivesTheEnglishText) {
    // The configuration folder is a plain file: nothing can be written below it.
    QFile blocker(config_.path() + QStringLiteral("/vesk"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ReportLanguage = QStringLiteral("Deutsch");
    EXPECT_EQ(page(), u"Page:");
}

}  // namespace
}  // namespace vesk
