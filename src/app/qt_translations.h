#pragma once
// Qt's own dialogs and buttons (file, colour, font and printer dialogs, the
// standard buttons) speak the program's language: Qt's Russian translations
// are loaded at start.

class QCoreApplication;

namespace vesk {

// Installs Qt's Russian translations into `app` (the translator lives as
// long as the application). False when they are not installed on the system.
bool installQtTranslations(QCoreApplication& app);

}  // namespace vesk
