#include "shell/key_substitution.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace vesk {
namespace {

struct Substitute {
    int key;
    Qt::KeyboardModifiers modifiers;
    int newKey;
    QChar text;  // the control character a real Ctrl+letter carries
};

const Substitute kSubstitutes[] = {
    {Qt::Key_Insert, Qt::ControlModifier, Qt::Key_C, QChar(0x03)},
    {Qt::Key_Insert, Qt::ShiftModifier, Qt::Key_V, QChar(0x16)},
    {Qt::Key_Delete, Qt::ShiftModifier, Qt::Key_X, QChar(0x18)},
};

const Substitute* substituteFor(const QKeyEvent* e) {
    // Keypad modifier is ignored so the keypad's Ins and Del work the same.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    for (const Substitute& s : kSubstitutes)
        if (e->key() == s.key && mods == s.modifiers) return &s;
    return nullptr;
}

}  // namespace

bool KeySubstitution::eventFilter(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // Key events reach the window first and the focused widget next; the
    // widget is where editing happens, so only the widget's copy is changed.
    if (!receiver->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Substitute* s = substituteFor(key);
    if (!s) return false;
    if (type == QEvent::ShortcutOverride) {
        // Keep the shortcut map away from the original key: it then comes to
        // the widget as a key press and is substituted there.
        event->setAccepted(true);
        return true;
    }
    QKeyEvent replacement(type, s->newKey,
                          Qt::ControlModifier | (key->modifiers() & Qt::KeypadModifier),
                          QString(s->text), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(receiver, &replacement);
    event->setAccepted(replacement.isAccepted());
    return true;
}

void installKeySubstitutions() {
    static QPointer<KeySubstitution> filter;
    if (filter || !qApp) return;
    filter = new KeySubstitution(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace vesk
