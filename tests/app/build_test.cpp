#include <gtest/gtest.h>

#include <QFileInfo>

// The program itself is built beside the tests.
TEST(Program, IsBuilt) {
    QFileInfo program(QStringLiteral(VESK_BINARY_DIR "/src/app/vesk"));
    EXPECT_TRUE(program.isExecutable());
}
