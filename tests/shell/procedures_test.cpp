// Every window the program starts by name is registered by the folder that
// owns it once the program's start has registered them all.

#include "platform/fiber/procedures.h"

#include <gtest/gtest.h>

#include "data/procedure_names.h"
#include "designer/designer_procedures.h"
#include "directories/directories_procedures.h"
#include "documents/documents_procedures.h"
#include "printing/printing_procedures.h"
#include "shell/launcher.h"
#include "shell/main_frame.h"
#include "shell/shell_procedures.h"

namespace vesk {
namespace {

// As the program's start registers them.
void registerEveryFolder() {
    // Both tests call this themselves, so either can run alone or in any order. A folder with a
    // new registration function has to be added here, or its names are missing from the checks
    // below.
    registerDirectoriesProcedures();
    registerPrintingProcedures();
    registerDocumentsProcedures();
    registerDesignerProcedures();
    registerShellProcedures();
}

TEST(Procedures, EveryNameIsRegisteredByItsFolder) {
    registerEveryFolder();
    // The list is kept by hand: a new procedure name is checked only once it is added here. The
    // loop goes over pointers to the shared constants, so the names tested are the very strings
    // the program uses, not retyped copies. Nothing is started; the test only asks whether each
    // name is known.
    for (const QString* name : {&kToolbar,
                                &kSetBlank,
                                &kHelp,
                                &kSelectOrg,
                                &kSelectSelf,
                                &kUpdateOrg,
                                &kBrowseOrg,
                                &kBrowseVal,
                                &kUpdateVal,
                                &kImportPartner,
                                &kPrintVesk,
                                &kPrintTreb,
                                &kPrintVeReestr,
                                &kPrintTrReestr,
                                &kPrintOrg,
                                &kReportManager,
                                &kReportManagerVesk,
                                &kReportManagerTreb,
                                &kReportManagerOrg,
                                &kReportBrowseVeReestr,
                                &kReportBrowseTrReestr,
                                &kBrowseVesk,
                                &kBrowseTreb,
                                &kUpdateVesk,
                                &kUpdateTreb,
                                &kServisDelVeN,
                                &kServisDelTrN})
        EXPECT_TRUE(procedureRegistered(*name)) << name->toStdString();
}

// A menu item or a launcher button whose window nobody registered would
// stop the program with a programming error when chosen.
TEST(Procedures, EveryMenuItemAndLauncherButtonStartsARegisteredWindow) {
    registerEveryFolder();
    // These are the names of the menu items, not of procedures. Each goes through two steps: the
    // item gives a procedure name, and that name must then be registered.
    for (const char* item :
         {"actionOrders", "actionRequests", "actionOrganizations", "actionCurrencies",
          "actionOrderRegisters", "actionRequestRegisters", "actionSettings", "actionReportManager",
          "actionDeleteOrdersByNumber", "actionDeleteRequestsByNumber", "actionImportPartners",
          "actionAbout"}) {
        const QString procedure = procedureOfMenuItem(QString::fromLatin1(item));
        // An empty result means the item has no procedure assigned, which is a different failure
        // from an unregistered one. Checking it first keeps the two apart in the test output.
        ASSERT_FALSE(procedure.isEmpty()) << item;
        EXPECT_TRUE(procedureRegistered(procedure)) << item;
    }
    for (const char* button : {"buttonOrders", "buttonRequests", "buttonOrganizations",
                               "buttonCurrencies", "buttonReportManager", "buttonOrderRegister",
                               "buttonRequestRegister", "buttonSettings"}) {
        const QString procedure = procedureOfLauncherButton(QString::fromLatin1(button));
        ASSERT_FALSE(procedure.isEmpty()) << button;
        EXPECT_TRUE(procedureRegistered(procedure)) << button;
    }
}

}  // namespace
}  // namespace vesk
