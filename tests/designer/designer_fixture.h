#pragma once
// What the designer's window tests share: a configuration folder of their
// own (the user profile keeps layouts and settings), the Russian engine
// language, and a small template with two group breaks and a few variables.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "reports/dictionary.h"
#include "reports/local_text.h"
#include "reports/report_formatter.h"

namespace vesk::test {

class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        ReportLanguage = QStringLiteral("Russian");
    }
    void TearDown() override {
        ReportLanguage = QStringLiteral("Russian");
        qputenv("XDG_CONFIG_HOME", saved_);
    }
    QString configPath() const { return config_.path(); }

    // A data description of one table, the calculated-variables branch, two
    // nested group breaks (by date, then by number) and two variables.
    static void buildTemplate(ReportFormatter& f);

    static void look(QWidget* w, const QString& name);

private:
    QTemporaryDir config_;
    QByteArray saved_;
};

}  // namespace vesk::test
