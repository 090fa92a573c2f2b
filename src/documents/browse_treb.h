#pragma once
// "browse:treb": the list of payment requests by number, by organization
// and by date, with adding, changing, deleting, printing and the registers
// of payment requests.

namespace vesk {

void BrowseTreb();

}  // namespace vesk
