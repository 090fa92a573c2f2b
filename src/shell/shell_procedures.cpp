#include "shell/shell_procedures.h"

#include "platform/fiber/procedures.h"
#include "shell/launcher.h"

namespace vesk {

void registerShellProcedures() { registerProcedure(QStringLiteral("_Toolbar"), Toolbar); }

}  // namespace vesk
