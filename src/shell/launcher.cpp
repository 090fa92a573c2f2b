/*
 * Runs the button panel inside the frame and turns button presses into procedure starts. Toolbar
 * opens the window, strips its caption, restores its stored place and then loops over events,
 * looking up each accepted control in the button table. The name "_Toolbar" ties the parts
 * together: the position is restored and saved under it, and the frame finds the panel by it when
 * it tiles windows.
 */
#include "shell/launcher.h"

#include <QHash>
#include <QMdiSubWindow>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/window_position.h"
#include "platform/fiber/procedures.h"
#include "platform/ui/window.h"
#include "ui_Toolbar.h"

namespace vesk {

QString procedureOfLauncherButton(const QString& button) {
    static const QHash<QString, QString> procedures{
        {QStringLiteral("buttonOrders"), QStringLiteral("browse:vesk")},
        {QStringLiteral("buttonRequests"), QStringLiteral("browse:treb")},
        {QStringLiteral("buttonOrganizations"), QStringLiteral("browse:org")},
        {QStringLiteral("buttonCurrencies"), QStringLiteral("browse:val")},
        {QStringLiteral("buttonReportManager"), QStringLiteral("Report:Manager")},
        {QStringLiteral("buttonOrderRegister"), QStringLiteral("Report:Browse:VE:Reestr")},
        {QStringLiteral("buttonRequestRegister"), QStringLiteral("Report:Browse:TR:Reestr")},
        {QStringLiteral("buttonSettings"), QStringLiteral("Set:Blank")},
    };
    return procedures.value(button);
}

void Toolbar() {
    Window w(Ui::Toolbar{}, QStringLiteral("_Toolbar"));
    w.open();
    // No caption: inside the frame the panel reads as a strip of buttons.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w.frameWidget())) {
        // In Qt, changing the window flags hides the widget, so show() has to follow.
        sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
        sub->show();
    }
    w.frameWidget()->adjustSize();
    // The top left corner is set before the restore, so that a stored position can still override
    // it.
    w.move(QPoint(0, 0));
    RestoreWindowPosition(w, LayoutIniPath, QStringLiteral("_Toolbar"));

    for (const Event& e : w.events()) {
        if (e.is(Event::Accepted)) {
            const QString procedure = procedureOfLauncherButton(e.control);
            if (!procedure.isEmpty()) StartProcedureOrSay(procedure, 25000);
            w.widget()->update();
        } else if (e.is(Event::Resized)) {
            w.widget()->update();
        }
    }
    // The position is saved while the window still exists, so this comes before close().
    SaveWindowPosition(w, LayoutIniPath, QStringLiteral("_Toolbar"));
    w.close();
}

}  // namespace vesk
