/*
 * Keeps the last driver error separately for each program thread and turns codes into message
 * text. setError and setFileError overwrite the whole record, so a code never carries file text or
 * a key left by an earlier failure. setErrorKey only adds to the record and therefore has to
 * follow setError; the readers look at the calling thread's record and change nothing.
 */
#include "platform/storage/errors.h"

#include "platform/fiber/thread_local.h"

namespace vesk::storage {
namespace {

struct ErrorState {
    int code = 0;
    int fileCode = 0;
    QString fileText;
    QString key;
};

ThreadLocal<ErrorState>& current() {
    static ThreadLocal<ErrorState> state;
    return state;
}

struct CodeText {
    int code;
    const char* text;
};

// The one table of the driver's error texts.
constexpr CodeText kTexts[] = {
    {FileNotFound, "File Not Found"},
    {PathNotFound, "Path Not Found"},
    {AccessDenied, "Access Denied"},
    {FileLocked, "File Is Already Locked"},
    {RecordNotAvailable, "Record Not Available"},
    {RecordNotFound, "Record Not Found"},
    {InvalidDataFile, "Invalid Data File"},
    {FileNotOpen, "File Not Open"},
    {DuplicateKey, "Creates Duplicate Key"},
    {KeyFileMustBeRebuilt, "Key File Must Be Rebuilt"},
    {InvalidRecordDeclaration, "Invalid Record Declaration"},
    {FileAlreadyOpen, "File Already Open"},
    {TransactionActive, "Transaction Already Active"},
    {NoTransaction, "No Transaction Active"},
    {RecordChanged, "Record Changed By Another Station"},
    {FileSystemError, "File System Error"},
};

}  // namespace

// Zero is answered before the table is searched, so success gives an empty text and not "Unknown
// Error".
QString errorTextOf(int code) {
    if (code == 0) return {};
    for (const CodeText& t : kTexts)
        if (t.code == code) return QString::fromLatin1(t.text);
    return QStringLiteral("Unknown Error");
}

int errorCode() {
    return current()->code;
}
QString errorText() {
    return errorTextOf(current()->code);
}
int fileErrorCode() {
    return current()->fileCode;
}
QString fileErrorText() {
    return current()->fileText;
}
QString errorKey() {
    return current()->key;
}

void setError(int code) {
    ErrorState& e = current().get();
    e.code = code;
    e.fileCode = 0;
    e.fileText.clear();
    // Clearing the key here is why a duplicate's key must be stored after this call: in the
    // opposite order errorKey() would come back empty.
    e.key.clear();
}

void setFileError(int fileCode, const QString& fileText) {
    ErrorState& e = current().get();
    // The code is fixed at 90; the caller's number goes only into fileCode.
    e.code = FileSystemError;
    e.fileCode = fileCode;
    e.fileText = fileText;
    e.key.clear();
}

void clearError() {
    setError(0);
}

namespace detail {
// The key a duplicate was found in; set right after setError(40).
void setErrorKey(const QString& key) {
    current()->key = key;
}
}  // namespace detail

}  // namespace vesk::storage
