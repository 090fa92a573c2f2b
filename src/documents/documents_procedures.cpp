/*
 * Registers the document lists, forms and range deletions under the names by which they are called
 * as text. A name changed here must change in its callers too, since the compiler cannot match the
 * two.
 */
#include "documents/documents_procedures.h"

#include "documents/browse_treb.h"
#include "documents/browse_vesk.h"
#include "documents/delete_by_number.h"
#include "documents/update_treb.h"
#include "documents/update_vesk.h"
#include "platform/fiber/procedures.h"

namespace vesk {

void registerDocumentsProcedures() {
    registerProcedure(QStringLiteral("browse:vesk"), BrowseVesk);
    registerProcedure(QStringLiteral("browse:treb"), BrowseTreb);
    registerProcedure(QStringLiteral("UPDATE:VESK"), UpdateVesk);
    registerProcedure(QStringLiteral("UPDATE:TREB"), UpdateTreb);
    registerProcedure(QStringLiteral("SERVIS:DEL_VE_N"), ServisDelVeN);
    registerProcedure(QStringLiteral("SERVIS:DEL_TR_N"), ServisDelTrN);
}

}  // namespace vesk
