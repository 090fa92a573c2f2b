#pragma once
// The designer as the program reaches it: the print runs in design mode and
// the managers' "&Новая"/"&Править" open the desk top through the report
// engine's hook, which this sets.

namespace vesk {

// Sets the desk top as the engine's designer. Calling it again is harmless.
void registerDesignerProcedures();

}  // namespace vesk
