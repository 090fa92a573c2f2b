#pragma once
// The message box window: a QMessageBox with the icon, the text and the
// buttons asked for, in the order OK, Yes, No, Abort, Retry, Ignore, Cancel,
// Help where the desktop lays buttons out left to right by their roles. Each
// button is named "button<value>" ("button2" is Yes).

#include <QMessageBox>

#include "platform/ui/dialogs.h"

namespace vesk {

class MessageBoxWidget : public QMessageBox {
public:
    // `escape`: the button Esc presses, 0 for none (then only a button answers).
    MessageBoxWidget(const vesk::Question& q, int escape, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool escapable_;
};

// The button values of `buttons`, in the order they are shown.
QList<int> offeredButtons(int buttons);
QString buttonText(int button);

}  // namespace vesk
