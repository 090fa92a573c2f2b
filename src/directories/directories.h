#pragma once
// The organization and currency directories: their lists, selectors and forms.
//
// Every procedure takes its request from RequestedAction (Insert, Change,
// Delete, Select) and leaves its result in ActionOutcome (Completed when
// done or chosen, Cancelled otherwise), with the record in the calling
// thread's buffer.
//
//   RequestedAction.get() = Request::Select;
//   SelectOrg();                    // on the caller's thread
//   if (*ActionOutcome == Outcome::Completed) use(ORGANIZ->ID_ORG);
//
// Lower folders reach them by name through the procedure registry:
//   callProcedure("SELECT:SELF");   startProcedure("browse:val", 25000);

#include "directories/browse_org.h"
#include "directories/browse_val.h"
#include "directories/directories_procedures.h"
#include "directories/import_partner.h"
#include "directories/select_org.h"
#include "directories/select_self.h"
#include "directories/update_org.h"
#include "directories/update_val.h"
