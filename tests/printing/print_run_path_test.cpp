// Where a print run looks for its template.
#include <gtest/gtest.h>

#include "printing/print_run.h"

namespace vesk::test {
namespace {

// Checks case by case that TemplatePath puts exactly one backslash between folder and file, drops
// trailing spaces from both, and gives the bare file for an empty folder but nothing for an empty
// file.
TEST(PrintRunPath, TemplatePathJoinsFolderAndFileOnce) {
    const struct {
        const char *folder, *file, *path;
    } cases[] = {
        {"C:\\T", "X.rpt", "C:\\T\\X.rpt"},
        {"C:\\T\\", "X.rpt", "C:\\T\\X.rpt"},
        {"C:\\T   ", "X.rpt  ", "C:\\T\\X.rpt"},
        {"", "X.rpt", "X.rpt"},
        {"C:\\T", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintRun::TemplatePath(QString::fromUtf8(c.folder), QString::fromUtf8(c.file)),
                  QString::fromUtf8(c.path))
            << c.folder << " + " << c.file;
}

}  // namespace
}  // namespace vesk::test
