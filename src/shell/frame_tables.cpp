/*
 * Takes and gives back the two tables Main holds.
 */
#include "shell/frame_tables.h"

#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"

namespace vesk {

void useFrameTables() {
    // Upgrading needs a use count of zero, so it precedes the UseTable calls.
    if (TableUseCount(ORGANIZ) == 0) UpgradeFile(ORGANIZ, ORGANIZ_PATH, false);
    if (TableUseCount(VESK_PORUCH) == 0) UpgradeFile(VESK_PORUCH, VESK_PATH, false);
    UseTable(ORGANIZ);
    UseTable(VESK_PORUCH);
}

void releaseFrameTables() {
    ReleaseTable(ORGANIZ);
    ReleaseTable(VESK_PORUCH);
}

}  // namespace vesk
