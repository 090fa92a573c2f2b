#pragma once
// Small things every window of the directories shares.

#include <QPoint>
#include <QString>

namespace vesk {

class Window;

// Buttons whose picture is not among the program's icons get the style's
// standard one, so that no button is left blank (the help button has no text).
void fillMissingIcons(Window& w);

// "Справка": the program's help, when the program provides one.
void standardHelp();

// A window seen for the first time opens at `where` (a stored position wins).
void placeFirstTime(Window& w, const QString& section, QPoint where);

// A name that no key of its table would hold.
bool blankName(const QString& name);

}  // namespace vesk
