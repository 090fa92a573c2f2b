#pragma once
// The names the program's windows are started by, written once. Each folder
// registers its own in its *_procedures.cpp; a lower folder starts a higher
// one's window by name through the procedure registry (platform/fiber), so
// the names live here, below every folder that uses them. A window's
// position and list settings are kept under the same name.
//
//   registerProcedure(kPrintVesk, PrintVesk);    // printing_procedures.cpp
//   StartProcedureOrSay(kReportManagerOrg, 25000);

#include <QString>

namespace vesk {

// The shell: the launcher panel, the settings window, the help.
inline const QString kToolbar = QStringLiteral("_Toolbar");
inline const QString kSetBlank = QStringLiteral("Set:Blank");
inline const QString kHelp = QStringLiteral("Help");

// The directories.
inline const QString kSelectOrg = QStringLiteral("SELECT:ORG");
inline const QString kSelectSelf = QStringLiteral("SELECT:SELF");
inline const QString kUpdateOrg = QStringLiteral("UPDATE:ORG");
inline const QString kBrowseOrg = QStringLiteral("browse:org");
inline const QString kBrowseVal = QStringLiteral("browse:val");
inline const QString kUpdateVal = QStringLiteral("UPDATE:VAL");
inline const QString kImportPartner = QStringLiteral("Import:Partner");

// The print runs.
inline const QString kPrintVesk = QStringLiteral("Print:Vesk");
inline const QString kPrintTreb = QStringLiteral("Print:Treb");
inline const QString kPrintVeReestr = QStringLiteral("Print:VE:Reestr");
inline const QString kPrintTrReestr = QStringLiteral("Print:TR:Reestr");
inline const QString kPrintOrg = QStringLiteral("Print:Org");

// The report managers.
inline const QString kReportManager = QStringLiteral("Report:Manager");
inline const QString kReportManagerVesk = QStringLiteral("Report:Manager:Vesk");
inline const QString kReportManagerTreb = QStringLiteral("Report:Manager:Treb");
inline const QString kReportManagerOrg = QStringLiteral("Report:Manager:Org");
inline const QString kReportBrowseVeReestr = QStringLiteral("Report:Browse:VE:Reestr");
inline const QString kReportBrowseTrReestr = QStringLiteral("Report:Browse:TR:Reestr");

// The payment documents.
inline const QString kBrowseVesk = QStringLiteral("browse:vesk");
inline const QString kBrowseTreb = QStringLiteral("browse:treb");
inline const QString kUpdateVesk = QStringLiteral("UPDATE:VESK");
inline const QString kUpdateTreb = QStringLiteral("UPDATE:TREB");
inline const QString kServisDelVeN = QStringLiteral("SERVIS:DEL_VE_N");
inline const QString kServisDelTrN = QStringLiteral("SERVIS:DEL_TR_N");

}  // namespace vesk
