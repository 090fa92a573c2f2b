#pragma once
// A configuration folder of the test's own (the user profile keeps the report settings, the
// designer's layouts and the frame defaults) and the Russian engine language, put back afterwards.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "reports/model/local_text.h"

namespace vesk::test {

class ReportSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        ResetReportValues();
    }
    void TearDown() override {
        ResetReportValues();
        qputenv("XDG_CONFIG_HOME", saved_);
    }
    QString configPath() const { return config_.path(); }

    QTemporaryDir config_;

private:
    QByteArray saved_;
};

}  // namespace vesk::test
