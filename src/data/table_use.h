#pragma once
// Tables are opened lazily, per thread, and repaired rather than failed.
//
//   if (TableUseCount(VALUTA) == 0) UpgradeFile(VALUTA, VALUTA_PATH, false);
//   UseTable(VALUTA);        // first use opens it; binds "VAL:..." for expressions
//   ...
//   ReleaseTable(VALUTA);    // last release closes it
//
// OpenTable returns only with the table open: a file left locked is
// released, a missing file is created with its folders, an older layout is
// upgraded, damaged keys are rebuilt. A file that another station is making
// at the same moment is waited for and opened; one that another station
// holds alone for longer is waited for behind the wait window for as long as
// the user retries. What cannot be repaired ends the program with a numbered
// message.

#include <QString>

#include "platform/storage/table.h"

namespace vesk {

// Open uses of a table in the running thread (0 in a new thread). The
// register totals raise and lower the counts of ALIAS_TREB and ALIAS_VESK
// themselves; UseTable and ReleaseTable keep the others.
qint32& TableUseCount(const storage::TableBase& table);

// Opens the table on its first use in this thread, binds its record for
// expressions into the thread's current binding scope and counts the use.
void UseTable(storage::TableBase& table);
// Counts one use off; the last one closes the table. Never below zero.
void ReleaseTable(storage::TableBase& table);

// Opens the table shared (66), repairing what can be repaired; ends the
// program otherwise. The one way back without the table open: another
// station holds the file and the user cancelled the wait (the current error
// is then 32, and every later operation on the table fails with 37).
void OpenTable(storage::TableBase& table);
// Creates the table's file and opens it in `mode`; ends the program with
// message 4 or 5 when that fails. A file that another station made
// meanwhile is opened instead, never made again; when it is there but does
// not open, the table stays closed for the standard open to repair it.
void CreateAndOpen(storage::TableBase& table, int mode);
// Makes the table that does not open for want of it: a missing file aside
// under a temporary name, whole, before it takes its own name (so that it
// goes to the disk once, and no station finds it half made); a table missing
// from a file that is there, in place. Returns the error code. Only under
// the folder's making lock (file_making.h).
int MakeMissingTable(storage::TableBase& table);
// Creates every missing folder of a file path; a failure shows message 101.
void MakeFolderPath(const QString& path);
// Rebuilds every key of the table behind the wait window "Ждите...";
// a failure ends the program with message 3. While another station has the
// file open the user is asked to retry or cancel (then nothing is rebuilt).
void RebuildKeys(storage::TableBase& table);

}  // namespace vesk
