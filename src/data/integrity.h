#pragma once
// Changing and deleting stored records from forms, in a transaction that
// waits at most the lock wait (5 seconds, file_making.h) for the locks, keeping the one relation
// the program enforces: orders and requests refer to organizations by ID_ORG.
//
//   SaveOrgIdBeforeEdit();                 // when the organization form opens
//   ... the user edits ORGANIZ's buffer ...
//   switch (IntegrityUpdate(ORGANIZ, true)) {
//   case 0: /* written */ break;
//   case 1: /* failed, message shown */ break;
//   case 2: /* changed elsewhere: buffer re-read, show it again */ break;
//   }
//   if (IntegrityDelete(VALUTA) == 0) ...  // deleted
//
// The record written or deleted is the one the buffer holds: the one last
// read. A change made by another station since then is never overwritten
// or deleted unseen.

#include "platform/fiber/thread_local.h"
#include "platform/storage/table.h"

namespace vesk {

// The organization's identifier as it was when the form opened it.
extern ThreadLocal<quint32> OrgIdBeforeEdit;
void SaveOrgIdBeforeEdit();

// For VALUTA, VESK_TREB, VESK_PORUCH, ORGANIZ and KONFIG. `fromForm` is true
// from every form. 0 written; 1 not written (message shown, nothing stored);
// 2 changed by another station (message shown, the buffer holds the stored
// record now and its next change is watched).
qint32 IntegrityUpdate(storage::TableBase& table, bool fromForm);
// For VALUTA, VESK_TREB, VESK_PORUCH and ORGANIZ. 0 deleted; 1 not deleted
// (message shown, nothing changed). An organization that an order or a
// request refers to is not deleted.
qint32 IntegrityDelete(storage::TableBase& table);

}  // namespace vesk
