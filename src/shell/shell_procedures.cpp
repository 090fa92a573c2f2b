#include "shell/shell_procedures.h"

#include "data/procedure_names.h"
#include "platform/fiber/procedures.h"
#include "shell/help_viewer.h"
#include "shell/launcher.h"
#include "shell/settings_window.h"

namespace vesk {

void registerShellProcedures() {
    registerProcedure(kToolbar, Toolbar);
    registerProcedure(kSetBlank, SetBlank);
    // The help buttons of the lists and forms show what the frame's menu shows.
    registerProcedure(kHelp, [] { showHelp(QStringLiteral("contents")); });
}

}  // namespace vesk
