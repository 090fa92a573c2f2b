#pragma once

namespace vesk {

// "UPDATE:ORG": adds (request 1), changes (2) or deletes (3) the organization
// in ORGANIZ. Outcome 1 when done; an organization that orders or requests
// name is not deleted.
void UpdateOrg();

}  // namespace vesk
