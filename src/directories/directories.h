#pragma once
// The organization and currency directories: their lists, selectors and forms.
//
// Every procedure takes its request from RequestedAction (1 insert, 2 change,
// 3 delete, 4 select) and leaves its result in ActionOutcome (1 completed or
// chosen, 2 otherwise), with the record in the calling thread's buffer.
//
//   RequestedAction = 4;
//   SelectOrg();                    // on the caller's thread
//   if (*ActionOutcome == 1) use(ORGANIZ->ID_ORG);
//
// Lower folders reach them by name through the procedure registry:
//   callProcedure("SELECT:SELF");   startProcedure("browse:val", 25000);

namespace vesk {

// Registers "SELECT:ORG", "SELECT:SELF", "UPDATE:ORG", "browse:val" and
// "UPDATE:VAL" with the procedure registry. The program calls it once at start.
void registerDirectoriesProcedures();

// "SELECT:ORG": all organizations by name or by INN. Request 4 selects:
// outcome 1 with the chosen organization in ORGANIZ.
void SelectOrg();
// "SELECT:SELF": the own organizations (ORG:SELF > 0) by name; request 4 selects.
void SelectSelf();
// "UPDATE:ORG": adds (1), changes (2) or deletes (3) the organization in ORGANIZ.
void UpdateOrg();
// "browse:val": the currency directory.
void BrowseVal();
// "UPDATE:VAL": adds (1), changes (2) or deletes (3) the currency in VALUTA.
void UpdateVal();

}  // namespace vesk
