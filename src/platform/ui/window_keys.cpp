// Keys of the windows: the code an alert matches, and the mnemonics of a
// window's own controls.
#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include "platform/ui/window_private.h"

namespace vesk {
namespace {

// A key that a layout gives as a character outside ASCII (a Cyrillic letter).
bool nonLatin(int key) {
    return key > 0x7f && key < Qt::Key_Escape;
}

// X11 and Wayland give the key's place as its XKB key code (the evdev code
// plus 8), whatever the layout makes of it.
int usKeyOfNative(const QKeyEvent* k) {
    static const char rows[][14] = {
        "1234567890-=",  // codes 10..21
        "QWERTYUIOP[]",  // 24..35
        "ASDFGHJKL;'`",  // 38..49
        "\\ZXCVBNM,./",  // 51..61
    };
    static const int firsts[] = {10, 24, 38, 51};
    const int code = int(k->nativeScanCode());
    for (int row = 0; row < 4; ++row) {
        const int at = code - firsts[row];
        if (at >= 0 && at < int(qstrlen(rows[row]))) return rows[row][at];
    }
    return 0;
}

// The key as its place on a US keyboard names it: with Ctrl or Alt held the
// key counts, not the character a non-Latin layout puts on it (Ctrl+' is
// Ctrl+Э on a Russian one).
int placeKey(const QKeyEvent* k) {
    const int key = k->key();
    if (!nonLatin(key) || !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return key;
    const int us = usKeyOfNative(k);
    return us ? us : key;
}

// A control a mnemonic stands for (a tab control: one of its tabs).
struct Mnemonic {
    QWidget* control = nullptr;
    int tab = -1;  // tab controls: the tab
};

bool matches(const QString& text, const QKeySequence& pressed) {
    return !text.isEmpty() && QKeySequence::mnemonic(text) == pressed;
}

// The controls of `w` whose mnemonic is `pressed`, in the order of the tree.
void collect(Window* w, QWidget* widget, const QKeySequence& pressed, QList<Mnemonic>& found) {
    if (!widget->isVisible() || !widget->isEnabled()) return;
    if (widget != w->widget() && Window::owning(widget) != w) return;  // a window over this one
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) {
        if (b->shortcut() == pressed) found.append({b});
    } else if (auto* l = qobject_cast<QLabel*>(widget)) {
        if (l->buddy() && l->buddy()->isEnabled() && matches(l->text(), pressed)) found.append({l});
    } else if (auto* g = qobject_cast<QGroupBox*>(widget)) {
        if (matches(g->title(), pressed)) found.append({g});
    } else if (auto* t = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabEnabled(i) && t->isTabVisible(i) && matches(t->tabText(i), pressed))
                found.append({t, i});
    }
    for (QObject* child : widget->children())
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            collect(w, static_cast<QWidget*>(child), pressed, found);
}

void focusInto(QWidget* c) {
    if (c->focusPolicy() & Qt::TabFocus) {
        c->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // A group: its first control that takes the focus.
    for (QWidget* next = c->nextInFocusChain(); next && next != c;
         next = next->nextInFocusChain()) {
        if (!c->isAncestorOf(next)) break;
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

void activate(const Mnemonic& m) {
    if (auto* b = qobject_cast<QAbstractButton*>(m.control)) {
        // Leaving the field first completes it, as a click does.
        if (b->focusPolicy() & Qt::TabFocus) b->setFocus(Qt::ShortcutFocusReason);
        b->click();
    } else if (auto* l = qobject_cast<QLabel*>(m.control)) {
        l->buddy()->setFocus(Qt::ShortcutFocusReason);
    } else if (auto* g = qobject_cast<QGroupBox*>(m.control)) {
        if (g->isCheckable()) g->setChecked(!g->isChecked());
        focusInto(g);
    } else if (auto* t = qobject_cast<QTabBar*>(m.control)) {
        t->setCurrentIndex(m.tab);
    }
}

}  // namespace

int alertKeyCode(const QKeyEvent* k) {
    int key = placeKey(k);
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    const int mods = int((k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                            Qt::AltModifier | Qt::MetaModifier))
                             .toInt());
    return mods | key;
}

bool takeMnemonic(Window* w, const QKeyEvent* k, bool press) {
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::AltModifier || !w->widget()) return false;
    QList<Mnemonic> found;
    for (int key : {k->key(), placeKey(k)}) {
        if (key <= 0 || key >= Qt::Key_Escape) continue;
        collect(w, w->widget(), QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key))),
                found);
        if (!found.isEmpty()) break;
    }
    if (found.isEmpty()) return false;
    if (!press) return true;
    if (found.size() == 1) {
        activate(found.first());
        return true;
    }
    // Several share it: each press moves the focus to the next of them.
    QWidget* focus = w->widget()->focusWidget();
    int at = -1;
    for (int i = 0; i < found.size(); ++i)
        if (found[i].control == focus) at = i;
    focusInto(found[(at + 1) % found.size()].control);
    return true;
}

}  // namespace vesk
