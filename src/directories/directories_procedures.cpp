/*
 * Ties the seven directory procedures to the names they are started by; each constant must stand
 * beside its own function, or a name would open another window.
 */
#include "directories/directories_procedures.h"

#include "data/procedure_names.h"
#include "directories/directories.h"
#include "platform/fiber/procedures.h"

namespace vesk {

void registerDirectoriesProcedures() {
    registerProcedure(kSelectOrg, SelectOrg);
    registerProcedure(kSelectSelf, SelectSelf);
    registerProcedure(kUpdateOrg, UpdateOrg);
    registerProcedure(kBrowseOrg, BrowseOrg);
    registerProcedure(kBrowseVal, BrowseVal);
    registerProcedure(kUpdateVal, UpdateVal);
    registerProcedure(kImportPartner, ImportPartner);
}

}  // namespace vesk
