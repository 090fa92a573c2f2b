#pragma once
// Common ground of the window tests: every test leaves no thread and no
// window behind, and runs with the program's Russian button texts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/fiber/scheduler.h"
#include "platform/text/locale.h"
#include "platform/ui/window.h"
#include "support/driver.h"

namespace vesk::test {

class Windows : public ::testing::Test {
protected:
    void SetUp() override { setRussianLocale(); }
    void TearDown() override {
        requestShutdown();
        runUntilIdle();
        EXPECT_EQ(liveThreadCount(), 0) << "a test left threads running";
        EXPECT_TRUE(Window::allOpenWindows().isEmpty()) << "a test left windows open";
        setEnglishLocale();
    }
};

// A plain window with the named push buttons.
inline QWidget* buttons(const QStringList& names,
                        const QString& objectName = QStringLiteral("Panel")) {
    auto* w = new QWidget;
    w->setObjectName(objectName);
    auto* layout = new QVBoxLayout(w);
    for (const QString& n : names) {
        auto* b = new QPushButton(n, w);
        b->setObjectName(n);
        layout->addWidget(b);
    }
    return w;
}

}  // namespace vesk::test
