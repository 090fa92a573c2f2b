/*
 * Gives five directory procedures empty bodies that return at once.
 */
#include "directories/directories.h"

namespace vesk {
void SelectOrg() {}
void SelectSelf() {}
void UpdateOrg() {}
void BrowseVal() {}
void UpdateVal() {}
}  // namespace vesk
