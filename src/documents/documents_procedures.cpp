/*
 * Ties each procedure-name constant to the function that runs under it, so
 * registerDocumentsProcedures must have run before another window can start one of these
 * procedures by name.
 */
#include "documents/documents_procedures.h"

#include "data/procedure_names.h"
#include "documents/browse_treb.h"
#include "documents/browse_vesk.h"
#include "documents/delete_by_number.h"
#include "documents/update_treb.h"
#include "documents/update_vesk.h"
#include "platform/fiber/procedures.h"

namespace vesk {

void registerDocumentsProcedures() {
    registerProcedure(kBrowseVesk, BrowseVesk);
    registerProcedure(kBrowseTreb, BrowseTreb);
    registerProcedure(kUpdateVesk, UpdateVesk);
    registerProcedure(kUpdateTreb, UpdateTreb);
    registerProcedure(kServisDelVeN, ServisDelVeN);
    registerProcedure(kServisDelTrN, ServisDelTrN);
}

}  // namespace vesk
