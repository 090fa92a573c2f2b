#include "shell/shell_procedures.h"

#include "designer/desk_top.h"
#include "platform/fiber/procedures.h"
#include "printing/report_manager.h"
#include "shell/help_viewer.h"
#include "shell/launcher.h"
#include "shell/settings_window.h"

namespace vesk {

void registerShellProcedures() {
    registerProcedure(QStringLiteral("_Toolbar"), Toolbar);
    registerReportManagers();
    // Print runs in design mode and the managers' "&Новая"/"&Править" open the desk top.
    RegisterDeskTop();
    registerProcedure(QStringLiteral("Set:Blank"), SetBlank);
    // The help buttons of the lists and forms show what the frame's menu shows.
    registerProcedure(QStringLiteral("Help"), [] { showHelp(QStringLiteral("contents")); });
}

}  // namespace vesk
