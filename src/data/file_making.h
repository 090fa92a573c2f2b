#pragma once
// Stations sharing a data folder make its files one at a time.
//
// Creating a missing data file and converting one to the current layout
// both replace what is there, so a station must never do either to a file
// that another station has just made. The station that makes files in a
// folder holds that folder's making lock; any other waits for it and then
// finds the file ready instead of making it again:
//
//   FileMakingLock making(hostFileOf(table));
//   if (table.open() == NoError) return;  // another station made it meanwhile
//   table.create();
//
// The lock is taken only when a file does not open, never on ordinary opens.

#include <QString>

#include "platform/storage/table.h"

namespace vesk {

class FileMakingLock {
public:
    // Waits (letting other program threads run) until no other station or
    // thread makes files in the folder of `hostFile`, at most `waitMs`. The
    // folder is made when missing. A folder where the lock cannot be kept
    // (read-only, not makeable) needs none: nobody makes files there.
    explicit FileMakingLock(const QString& hostFile, int waitMs = 60000);
    ~FileMakingLock();
    FileMakingLock(const FileMakingLock&) = delete;
    FileMakingLock& operator=(const FileMakingLock&) = delete;

    // False only when another station kept the lock for the whole wait:
    // then nothing may be made here now.
    bool held() const { return held_; }

private:
    QString path_;
    bool held_ = false;
    bool owner_ = false;  // this object took the lock (not an outer one of the thread)
};

// The host path of a table's file.
QString hostFileOf(const storage::TableBase& table);

// How long a station waits for another station's lock on a data file before
// it asks the user (opens) or gives up (transactions): 5 seconds. Tests set
// it shorter; 0 tries once.
int lockWaitSeconds();
void setLockWaitSeconds(int seconds);

// Opens the table in `mode`. While another station holds the file (32: it
// is being made, or held alone for a moment), waits a little and tries
// again, for at most `waitMs` in all (-1: the lock wait). Returns the last
// open's error.
int openWaitingForOthers(storage::TableBase& table, int mode, int waitMs = -1);

// Opens the table in `mode` as the user sees it: while another station holds
// the file (32) the wait window says so; after each lock wait the user is
// asked to retry or cancel. Returns the last open's error: 32 when the user
// cancelled (the table is then closed), never 32 otherwise. `name` is the
// file name the user knows.
int openAskingWhileLocked(storage::TableBase& table, int mode, const QString& name);

// Lets the other program threads run for about `ms` milliseconds.
void pauseThread(int ms);

}  // namespace vesk
