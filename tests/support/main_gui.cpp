/*
 * Runs the GoogleTest tests within one QApplication.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include "support/threads_end.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // QApplication chooses its platform while being constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vesk::test::endThreadsWithEachTest();
    return RUN_ALL_TESTS();
}
