/*
 * Maps the object names of the frame's menu actions to the names of the procedures they start. The
 * frame's dispatch asks here first and tries its own branches only when the answer is empty, so an
 * item listed in this table never reaches them.
 */
#include "shell/main_frame.h"

#include <QHash>

namespace vesk {

QString procedureOfMenuItem(const QString& action) {
    static const QHash<QString, QString> procedures{
        {QStringLiteral("actionOrders"), QStringLiteral("browse:vesk")},
        {QStringLiteral("actionRequests"), QStringLiteral("browse:treb")},
        {QStringLiteral("actionOrganizations"), QStringLiteral("SELECT:ORG")},
        {QStringLiteral("actionCurrencies"), QStringLiteral("browse:val")},
        {QStringLiteral("actionOrderRegisters"), QStringLiteral("Report:Browse:VE:Reestr")},
        {QStringLiteral("actionRequestRegisters"), QStringLiteral("Report:Browse:TR:Reestr")},
        {QStringLiteral("actionSettings"), QStringLiteral("Set:Blank")},
        {QStringLiteral("actionReportManager"), QStringLiteral("Report:Manager")},
        {QStringLiteral("actionDeleteOrdersByNumber"), QStringLiteral("SERVIS:DEL_VE_N")},
        {QStringLiteral("actionDeleteRequestsByNumber"), QStringLiteral("SERVIS:DEL_TR_N")},
        {QStringLiteral("actionImportPartners"), QStringLiteral("Import:Partner")},
        {QStringLiteral("actionAbout"), QStringLiteral("Set:Blank")},
    };
    // A name outside the table gives an empty string: "actionExit" does, and dispatch then posts
    // the close request itself.
    return procedures.value(action);
}

}  // namespace vesk
