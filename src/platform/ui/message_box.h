#pragma once
// The message box window: icon, text and the buttons asked for, in the
// fixed order OK, Yes, No, Abort, Retry, Ignore, Cancel, Help. Each button
// is named "button<value>" ("button2" is Yes).

#include <QDialog>

#include "platform/ui/dialogs.h"

namespace vesk {

class MessageBoxWidget : public QDialog {
public:
    MessageBoxWidget(const Question& q, QWidget* parent);
    // Esc asks to close, like the close box; the procedure decides.
    void reject() override;
};

// The button values of `buttons`, in the order they are shown.
QList<int> offeredButtons(int buttons);
QString buttonText(int button);

}  // namespace vesk
