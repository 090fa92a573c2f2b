#pragma once
// The numbered standard messages of the file and record operations.
//
//   if (IntegrityUpdate...) ...
//   StandardMessage(35, "VESK_PORUCH");      // "Ошибка считывания записи"
//   if (StandardMessage(32) == 2) ...         // Yes pressed
//
// The error part of a message comes from SavedFileError when AbortTransaction
// kept an error there, else from the current error of the last file
// operation; either way SavedFileError is empty afterwards. Messages 1, 3, 4,
// 5 and 22, and message 2 answered with No, end the program (exit code 1).

#include <QString>

#include "platform/storage/transaction.h"

namespace vesk {

// An error kept across a rollback: the code and text of the driver and, for
// code 90, the file system's own code and text.
struct FileError {
    qint32 code = 0;
    QString text;
    qint32 fileCode = 0;
    QString fileText;
    bool empty() const { return code == 0; }
};

// Shared by all threads; set only by AbortTransaction.
extern FileError SavedFileError;

// Shows message `number` with the name (a table, key, path or operation) and
// the second text; returns the button pressed (OK 1, Yes 2, No 4, Abort 8,
// Retry 16, Cancel 64), or 0 for a number that has no message.
qint32 StandardMessage(qint32 number, const QString& name = QString(),
                       const QString& text2 = QString());

// Keeps the current error in SavedFileError, then rolls the transaction
// back, so that the message shown next names the failing step's error and
// holds no other station up while the user reads it.
void AbortTransaction(storage::Transaction& transaction);

}  // namespace vesk
