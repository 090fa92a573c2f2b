#pragma once

namespace vesk {

// "SELECT:SELF": the user's own organizations (ORG:SELF > 0) by name.
// Request 4 selects: outcome 1 with the chosen organization in ORGANIZ.
void SelectSelf();

}  // namespace vesk
