#include "designer/desk_help.h"

#include "designer/about_window.h"
#include "platform/ui/dialogs.h"

namespace vesk {

bool DeskHelp(const QString& command, QWidget* owner) {
    if (command == u"helpAbout") {
        AboutWindow(owner);
        return true;
    }
    if (command != u"helpContents" && command != u"helpSearch" && command != u"helpOnHelp")
        return false;
    // No help file comes with the designer: the same answer the program's own help items give.
    message(QStringLiteral("Справочная система не установлена."), QStringLiteral("Справка"),
            Icon::Information, Button::OK);
    return true;
}

}  // namespace vesk
