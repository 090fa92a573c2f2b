/*
 * Ties procedure names to the code they start: the print runs are registered as plain functions,
 * while the report managers share one function and differ only in the setup looked up by name.
 */
#include "printing/printing_procedures.h"

#include "data/procedure_names.h"
#include "platform/fiber/procedures.h"
#include "printing/print_org.h"
#include "printing/print_registers.h"
#include "printing/print_treb.h"
#include "printing/print_vesk.h"
#include "printing/report_manager.h"

namespace vesk {

void registerPrintingProcedures() {
    registerProcedure(kPrintVesk, PrintVesk);
    registerProcedure(kPrintTreb, PrintTreb);
    registerProcedure(kPrintVeReestr, PrintVeReestr);
    registerProcedure(kPrintTrReestr, PrintTrReestr);
    registerProcedure(kPrintOrg, PrintOrg);
    // The lambda keeps its own copy of the name, since the loop's list is gone when the procedure
    // starts.
    for (const QString& name : {kReportManager, kReportManagerVesk, kReportManagerTreb,
                                kReportManagerOrg, kReportBrowseVeReestr, kReportBrowseTrReestr})
        registerProcedure(name, [name] { ReportManager(reportManagerSetup(name)); });
}

}  // namespace vesk
