#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>

#include "support/threads_end.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The font library is loaded now: a test program that never draws text
    // would otherwise load it only while the application ends, a path on
    // which the library trips the address sanitizer.
    QFontDatabase::families();
    vesk::test::endThreadsWithEachTest();
    return RUN_ALL_TESTS();
}
