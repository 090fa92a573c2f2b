#include <gtest/gtest.h>

#include <QFileInfo>

// The program itself is built beside the tests.
TEST(Program, IsBuilt) {
    QFileInfo program(qEnvironmentVariable("VESK_BINARY_DIR") + QStringLiteral("/src/app/vesk"));
    EXPECT_TRUE(program.isExecutable());
}
