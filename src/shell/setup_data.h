#pragma once
// "Setup:Data": prepares the data files before the frame opens: upgrades or
// creates them, restores the fixed settings rows, seeds the currencies and
// takes SumFormat from settings row 3.

namespace vesk {

// Runs on the caller's thread with a one-line window; never waits for the
// user. Ends the program (exit code 1) when the seeding cannot be stored.
// ActionOutcome is 2 on return.
void SetupData();

}  // namespace vesk
