#pragma once
// The directories' windows under their procedure names, so that the main
// frame, the launcher panel, the document forms and the period dialog start
// them by name.

namespace vesk {

// Registers "SELECT:ORG", "SELECT:SELF", "UPDATE:ORG", "browse:org", "browse:val",
// "UPDATE:VAL" and "Import:Partner" with the procedure registry. The program calls
// it once at start.
void registerDirectoriesProcedures();

}  // namespace vesk
