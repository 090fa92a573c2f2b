/*
 * Builds the message box widget from a Question and translates button values into texts and roles.
 * Button values are single bits, and their order from low to high fixes the order of the list of
 * offered buttons and the index of each text. The widget is told which button counts as escape;
 * given 0, it turns away Esc and the close box with a beep.
 */
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/text/locale.h"

namespace vesk {

// Tests the known bits from the lowest up and ignores others: 65 gives OK (1) and Cancel (64), and
// 0 gives an empty list.
QList<int> offeredButtons(int buttons) {
    QList<int> result;
    for (int b = Button::OK; b <= Button::Help; b <<= 1)
        if (buttons & b) result.append(b);
    return result;
}

QString buttonText(int button) {
    int index = 0;
    // The number of shifts down to 1 is the position of the bit: 16 takes four, which is index 4,
    // Retry. LocaleButton and the English list below must keep the order of the Button values.
    for (int b = button; b > 1; b >>= 1) ++index;
    QString text = programLocale().buttonText(LocaleButton(index));
    if (!text.isEmpty()) return text;
    static const char* const english[] = {"OK",     "&Yes",    "&No",    "&Abort",
                                          "&Retry", "&Ignore", "Cancel", "&Help"};
    return QString::fromLatin1(english[index]);
}

namespace {

// Warn and Stop are other names for Exclamation and Hand, so they need no cases of their own.
QMessageBox::Icon iconOf(Icon icon) {
    switch (icon) {
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Hand:
            return QMessageBox::Critical;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Abort, Retry and Ignore share one role, so they keep their order among
// themselves; none of them is taken for an escape the box does not offer.
QMessageBox::ButtonRole roleOf(int button) {
    switch (button) {
        case Button::OK:
            return QMessageBox::AcceptRole;
        case Button::Yes:
            return QMessageBox::YesRole;
        case Button::No:
            return QMessageBox::NoRole;
        case Button::Cancel:
            return QMessageBox::RejectRole;
        case Button::Help:
            return QMessageBox::HelpRole;
        default:
            return QMessageBox::ActionRole;
    }
}

}  // namespace

MessageBoxWidget::MessageBoxWidget(const vesk::Question& q, int escape, QWidget* parent)
    : QMessageBox(parent), escapable_(escape != 0) {
    setObjectName(QStringLiteral("MessageBox"));
    setWindowTitle(q.caption);
    setIcon(iconOf(q.icon));
    // Keeps text that looks like markup from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    setText(q.text);
    for (int b : offeredButtons(q.buttons)) {
        QPushButton* button = addButton(vesk::buttonText(b), roleOf(b));
        // message() reads the value back from this name and uses it to set the focus.
        button->setObjectName(QStringLiteral("button%1").arg(b));
        if (b == q.defaultButton) setDefaultButton(button);
        if (b == escape) setEscapeButton(button);
    }
}

void MessageBoxWidget::keyPressEvent(QKeyEvent* event) {
    // Left alone, the box would take a lone No or Abort for Esc.
    if (!escapable_ && event->matches(QKeySequence::Cancel)) {
        QApplication::beep();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

// Ignoring the event keeps a box without an escape button open.
void MessageBoxWidget::closeEvent(QCloseEvent* event) {
    if (!escapable_) {
        event->ignore();
        QApplication::beep();
        return;
    }
    QMessageBox::closeEvent(event);
}

}  // namespace vesk
