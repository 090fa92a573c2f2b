/*
 * Shows a numbered message and carries out what its answer demands. StandardMessage picks the
 * error to report, has the text built by standardMessageText, asks the user and may end the
 * program. AbortTransaction hands it an error through SavedFileError.
 */
#include "data/standard_message.h"

#include "data/message_table.h"
#include "platform/fiber/scheduler.h"
#include "platform/storage/errors.h"
#include "platform/storage/transaction.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"

namespace vesk {

FileError SavedFileError;

namespace {

// "text (code)" of an error; for a file-system error the system's own pair.
QString errorPartOf(const FileError& e) {
    // With code 90, file code 5 and file text "X" this gives "X (5)"; otherwise the driver's own
    // text and code are used.
    const QString part = e.code == 90 ? e.fileText + QLatin1Char(' ') + QLatin1Char('(') +
                                            QString::number(e.fileCode) + QLatin1Char(')')
                                      : e.text + QLatin1Char(' ') + QLatin1Char('(') +
                                            QString::number(e.code) + QLatin1Char(')');
    return clipRight(fitToWidth(part, 150));
}

FileError currentError() {
    FileError e;
    e.code = storage::errorCode();
    e.text = storage::errorText();
    e.fileCode = storage::fileErrorCode();
    e.fileText = storage::fileErrorText();
    return e;
}

}  // namespace

qint32 StandardMessage(qint32 number, const QString& name, const QString& text2) {
    // The kept error wins once; after any message the kept one is gone.
    const FileError source = SavedFileError.empty() ? currentError() : SavedFileError;
    // Emptied before the number is looked up, so even an unknown number uses up the kept error.
    SavedFileError = FileError();

    const std::optional<MessageBoxText> box = standardMessageText(
        number, clipRight(name), clipRight(text2), errorPartOf(source), source.code);
    if (!box) return 0;

    Question q;
    q.kind = Question::Message;
    q.number = number;
    q.text = box->text;
    q.caption = box->caption;
    q.icon = box->question ? Icon::Question : Icon::Exclamation;
    q.buttons = box->buttons;
    q.defaultButton = box->defaultButton;
    const int pressed = message(q);
    if (box->endsProgram || (box->endsOnNo && pressed == Button::No)) endProgram(1);
    return pressed;
}

void AbortTransaction(storage::Transaction& transaction) {
    // Must come before the rollback, itself a storage operation that may replace the current
    // error.
    SavedFileError = currentError();
    transaction.rollback();
}

}  // namespace vesk
