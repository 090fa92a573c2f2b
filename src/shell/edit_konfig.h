#pragma once
// The forms of the settings rows (KONFIG), called by the settings window
// with RequestedAction set and the row in the KONFIG record buffer.

namespace vesk {

// Rows 1 and 2 (the own organizations) go to "Update:Konfig2", rows above 3
// (default codes) to "Update:KONFIG1"; row 3 (the sum format) has no form
// and ActionOutcome stays as it was.
void EditKonfig();

// "Update:KONFIG1": changes the row's code.
void UpdateKonfig1();
// "Update:Konfig2": changes the row's own organization, chosen in a drop
// list of the own organizations.
void UpdateKonfig2();

}  // namespace vesk
