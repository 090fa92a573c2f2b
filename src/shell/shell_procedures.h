#pragma once
// Window procedures of the shell that others start by name.

namespace vesk {

// Registers "_Toolbar", "Set:Blank" and "Help" with the procedure registry.
void registerShellProcedures();

}  // namespace vesk
