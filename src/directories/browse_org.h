#pragma once

namespace vesk {

// "browse:org": the organization directory as the launcher opens it, in
// name order with a search entry and the bank data of the current
// organization. It adds, changes and deletes through "UPDATE:ORG" and never
// selects; "Печать" starts the organization report manager.
void BrowseOrg();

}  // namespace vesk
