#pragma once
// The payment-document windows under their procedure names, so that the
// main frame, the launcher panel and other windows start them by name.

namespace vesk {

// Registers "browse:vesk", "browse:treb", "UPDATE:VESK", "UPDATE:TREB",
// "SERVIS:DEL_VE_N" and "SERVIS:DEL_TR_N". Calling it again is harmless.
void registerDocumentsProcedures();

}  // namespace vesk
