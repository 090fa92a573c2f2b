/*
 * Binds seven procedure names to the functions that run them. A procedure missing here could still
 * be called directly, but not by its name through the registry.
 */
#include "directories/directories.h"
#include "platform/fiber/procedures.h"

namespace vesk {

void registerDirectoriesProcedures() {
    registerProcedure(QStringLiteral("SELECT:ORG"), SelectOrg);
    registerProcedure(QStringLiteral("SELECT:SELF"), SelectSelf);
    registerProcedure(QStringLiteral("UPDATE:ORG"), UpdateOrg);
    registerProcedure(QStringLiteral("browse:org"), BrowseOrg);
    registerProcedure(QStringLiteral("browse:val"), BrowseVal);
    registerProcedure(QStringLiteral("UPDATE:VAL"), UpdateVal);
    registerProcedure(QStringLiteral("Import:Partner"), ImportPartner);
}

}  // namespace vesk
