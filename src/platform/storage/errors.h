#pragma once
// The current error of the table file driver.
//
// Every driver operation sets it (0 on success) for the running program
// thread; callers test it at once. The codes and their texts are those the
// program's messages show ("Creates Duplicate Key (40)"). For code 90 the
// file-system code and text say what the operating system (or, when it said
// nothing, the database engine) reported; for code 40 errorKey() names the
// key that refused the record ("ORG:BY_NAME").

#include <QString>

namespace vesk::storage {

enum ErrorCode : int {
    NoError = 0,
    FileNotFound = 2,  // "File Not Found" (also: no such table in the file)
    PathNotFound = 3,  // "Path Not Found"
    AccessDenied = 5,  // "Access Denied" (no permission, or write on a read-only open)
    FileLocked =
        32,  // "File Is Already Locked" (refused by another's open mode, or lock wait over)
    RecordNotAvailable = 33,        // "Record Not Available" (no next/previous record)
    RecordNotFound = 35,            // "Record Not Found" (no record with that key or position)
    InvalidDataFile = 36,           // "Invalid Data File" (not a data file at all, or damaged)
    FileNotOpen = 37,               // "File Not Open"
    DuplicateKey = 40,              // "Creates Duplicate Key"
    KeyFileMustBeRebuilt = 46,      // "Key File Must Be Rebuilt"
    InvalidRecordDeclaration = 47,  // "Invalid Record Declaration" (file of another layout)
    FileAlreadyOpen = 52,           // "File Already Open"
    TransactionActive = 56,         // "Transaction Already Active"
    NoTransaction = 57,             // "No Transaction Active"
    RecordChanged = 89,             // "Record Changed By Another Station"
    FileSystemError = 90,           // "File System Error"
};

int errorCode();
QString errorText();
int fileErrorCode();
QString fileErrorText();
// The label of the key that a code 40 names; empty otherwise.
QString errorKey();

// The driver's text of a code ("" for 0, "Unknown Error" for a code it does
// not know).
QString errorTextOf(int code);

// Setting the current error (for the driver's own parts, e.g. the dBase
// reader, and for code that must report a driver-like failure).
void setError(int code);
void setFileError(int fileCode, const QString& fileText);  // sets code 90
void clearError();

}  // namespace vesk::storage
