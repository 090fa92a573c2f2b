/*
 * Maps the object name of a frame menu action to the procedure it starts. The frame's dispatch
 * asks here first and handles the item itself only when the answer is empty.
 */
#include <QHash>

#include "data/procedure_names.h"
#include "shell/main_frame.h"

namespace vesk {

QString procedureOfMenuItem(const QString& action) {
    static const QHash<QString, QString> procedures{
        {QStringLiteral("actionOrders"), kBrowseVesk},
        {QStringLiteral("actionRequests"), kBrowseTreb},
        {QStringLiteral("actionOrganizations"), kSelectOrg},
        {QStringLiteral("actionCurrencies"), kBrowseVal},
        {QStringLiteral("actionOrderRegisters"), kReportBrowseVeReestr},
        {QStringLiteral("actionRequestRegisters"), kReportBrowseTrReestr},
        {QStringLiteral("actionSettings"), kSetBlank},
        {QStringLiteral("actionReportManager"), kReportManager},
        {QStringLiteral("actionDeleteOrdersByNumber"), kServisDelVeN},
        {QStringLiteral("actionDeleteRequestsByNumber"), kServisDelTrN},
        {QStringLiteral("actionImportPartners"), kImportPartner},
        {QStringLiteral("actionAbout"), kSetBlank},
    };
    // An unlisted action such as "actionPreview" yields an empty string; listing it here would
    // bypass its branch in dispatch.
    return procedures.value(action);
}

}  // namespace vesk
