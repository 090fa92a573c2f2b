#pragma once

namespace vesk {

// "browse:val": the currency directory in name order. The rouble (1) and
// the US dollar (2) cannot be deleted from it.
void BrowseVal();

}  // namespace vesk
