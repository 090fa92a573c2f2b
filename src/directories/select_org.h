#pragma once

namespace vesk {

// "SELECT:ORG": every organization, by name or by INN, with its bank data.
// Request 4 selects: "&Выбрать" ends it with outcome 1 and the chosen
// organization, as stored, in ORGANIZ. Otherwise it is the directory.
void SelectOrg();

}  // namespace vesk
