/*
 * Runs the launcher panel and turns its button presses into started procedures. Toolbar looks each
 * accepted control up in procedureOfLauncherButton and starts what it finds; its position is
 * restored on opening and saved on closing.
 */
#include "shell/launcher.h"

#include <QHash>
#include <QMdiSubWindow>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/procedure_names.h"
#include "data/window_position.h"
#include "platform/fiber/procedures.h"
#include "platform/ui/window.h"
#include "ui_Toolbar.h"

namespace vesk {

QString procedureOfLauncherButton(const QString& button) {
    static const QHash<QString, QString> procedures{
        {QStringLiteral("buttonOrders"), kBrowseVesk},
        {QStringLiteral("buttonRequests"), kBrowseTreb},
        {QStringLiteral("buttonOrganizations"), kBrowseOrg},
        {QStringLiteral("buttonCurrencies"), kBrowseVal},
        {QStringLiteral("buttonReportManager"), kReportManager},
        {QStringLiteral("buttonOrderRegister"), kReportBrowseVeReestr},
        {QStringLiteral("buttonRequestRegister"), kReportBrowseTrReestr},
        {QStringLiteral("buttonSettings"), kSetBlank},
    };
    // An unknown button gives an empty string, which Toolbar takes as nothing to start.
    return procedures.value(button);
}

void Toolbar() {
    Window w(Ui::Toolbar{}, kToolbar);
    w.open();
    // No caption: inside the frame the panel reads as a strip of buttons.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w.frameWidget())) {
        sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
        // Changing the window flags hides a Qt widget, so it has to be shown again.
        sub->show();
    }
    w.frameWidget()->adjustSize();
    w.move(QPoint(0, 0));
    // Runs after the move to the corner, so that a restored position is not overwritten by it.
    RestoreWindowPosition(w, LayoutIniPath, kToolbar);

    for (const Event& e : w.events()) {
        if (e.is(Event::Accepted)) {
            const QString procedure = procedureOfLauncherButton(e.control);
            if (!procedure.isEmpty()) StartProcedureOrSay(procedure, 25000);
            w.widget()->update();
        } else if (e.is(Event::Resized)) {
            w.widget()->update();
        }
    }
    // The position is saved while the window still exists, before close().
    SaveWindowPosition(w, LayoutIniPath, kToolbar);
    w.close();
}

}  // namespace vesk
