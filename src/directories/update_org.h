#pragma once

namespace vesk {

// "UPDATE:ORG": inserts, changes or deletes the organization in ORGANIZ, as
// RequestedAction asks. Completed when done; an organization that orders or requests
// name is not deleted.
void UpdateOrg();

}  // namespace vesk
