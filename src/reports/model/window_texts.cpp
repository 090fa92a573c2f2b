/*
 * Replaces the captions of a window's menus, group boxes, actions and other controls with
 * localised ones from a table. The caption already in place is handed to LocalText as the Russian
 * text, so it must still be the original when this runs.
 */
#include "reports/model/window_texts.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>

#include "platform/ui/window.h"
#include "reports/model/local_text.h"

namespace vesk {

void LocaliseWindow(Window& w, std::span<const WindowText> texts, const QString& section) {
    for (const WindowText& t : texts) {
        const QString name = QString::fromLatin1(t.control);
        const QString inSection = t.section ? QString::fromLatin1(t.section) : section;
        const auto look = [&](const QString& russian) {
            return LocalText(QString::fromUtf8(t.english), russian, QString::fromLatin1(t.key),
                             inSection);
        };
        // The first kind that matches the name wins, and the general control comes last; a name
        // that matches nothing is skipped.
        if (auto* m = w.control<QMenu>(name))
            m->setTitle(look(m->title()));
        else if (auto* box = w.control<QGroupBox>(name))
            box->setTitle(look(box->title()));
        else if (QAction* a = w.action(name))
            a->setText(look(a->text()));
        else if (w.hasControl(name))
            w.setText(name, look(w.text(name)));
    }
}

}  // namespace vesk
