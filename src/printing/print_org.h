#pragma once
// "Print:Org": lists of organizations on a template of kind "F:Print:Org".
// No period dialog: the period and filter values are bound as they stand.

namespace vesk {

void PrintOrg();

}  // namespace vesk
