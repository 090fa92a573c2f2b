#pragma once
// The texts of the numbered standard messages, built without showing them.

#include <QString>
#include <optional>

namespace vesk {

struct MessageBoxText {
    QString caption;
    QString text;
    bool question = false;  // question icon, else the exclamation icon
    int buttons = 1;        // OK 1, Yes 2, No 4, Abort 8, Retry 16, Cancel 64
    int defaultButton = 1;
    bool endsProgram = false;  // the program ends once the box is closed
    bool endsOnNo = false;     // ... only when it was answered with No
};

// The box of message `number`; nullopt for a number that has no message.
// `name` and `text2` come without trailing blanks, `errorPart` is the
// bracketed error text and `errorCode` its code.
std::optional<MessageBoxText> standardMessageText(int number, const QString& name,
                                                  const QString& text2, const QString& errorPart,
                                                  int errorCode);

}  // namespace vesk
