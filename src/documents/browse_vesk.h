#pragma once
// "browse:vesk": the list of payment orders by number, by organization and
// by date, with adding, changing, deleting, copying, printing and the
// registers of payment orders.

namespace vesk {

void BrowseVesk();

}  // namespace vesk
