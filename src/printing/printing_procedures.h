#pragma once
// The print runs and the report managers under their procedure names, so
// that lists, forms, the main frame and the launcher panel start them by name.

namespace vesk {

// Registers "Print:Vesk", "Print:Treb", "Print:VE:Reestr", "Print:TR:Reestr",
// "Print:Org" and the six report managers. Calling it again is harmless.
void registerPrintingProcedures();

}  // namespace vesk
