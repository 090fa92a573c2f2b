/*
 * Helpers shared by the directory windows: button icons, first placement, the blank-name test and
 * the event loop of the edit forms. runDirectoryForm opens the form, passes events to it until it
 * reports that it is done, then closes the window and finishes the rules.
 */
#include "directories/window_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>

#include "browse/form_rules.h"
#include "browse/form_window.h"
#include "browse/procedure_support.h"
#include "data/globals.h"
#include "platform/fiber/procedures.h"
#include "platform/ini/ini.h"
#include "platform/ui/window.h"

namespace vesk {

void fillMissingIcons(Window& w) {
    static const struct {
        const char* button;
        QStyle::StandardPixmap icon;
    } standard[] = {
        {"insert", QStyle::SP_FileIcon},           {"change", QStyle::SP_FileDialogDetailedView},
        {"remove", QStyle::SP_TrashIcon},          {"select", QStyle::SP_DialogApplyButton},
        {"help", QStyle::SP_DialogHelpButton},     {"ok", QStyle::SP_DialogOkButton},
        {"cancel", QStyle::SP_DialogCancelButton}, {"close", QStyle::SP_DialogOkButton},
    };
    for (const auto& s : standard) {
        auto* b = w.control<QAbstractButton>(QString::fromLatin1(s.button));
        // A QIcon built from a missing file is not null itself, so the test asks for a real 16 by
        // 16 pixmap. Buttons the window lacks are skipped.
        if (b && b->icon().pixmap(16, 16).isNull())
            b->setIcon(QApplication::style()->standardIcon(s.icon));
    }
}

void runDirectoryForm(Window& w, FormWindow& fw, FormRules& form, const QString& insertCaption,
                      const QString& changeCaption) {
    fw.open();
    fillMissingIcons(w);
    w.setCaption(form.request() == Request::Insert ? insertCaption : changeCaption);
    for (const Event& e : w.events()) {
        if (e.is(Event::Accepted, QStringLiteral("help"))) {
            standardHelp();
            continue;
        }
        if (fw.handle(e)) break;
    }
    fw.close();
    // Finishes the form on every normal exit from the loop, so callers must not call finish()
    // again afterwards.
    form.finish();
}

void standardHelp() {
    StandardHelp();
}

void placeFirstTime(Window& w, const QString& section, QPoint where) {
    // A missing key reads as an empty string. Only the horizontal position is checked to decide
    // whether a place was stored.
    if (getIni(section, QStringLiteral("XPosit"), QString(), LayoutIniPath).trimmed().isEmpty())
        w.move(where);
}

bool blankName(const QString& name) {
    return name.trimmed().isEmpty();
}

}  // namespace vesk
