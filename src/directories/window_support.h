#pragma once
// Small things every window of the directories shares.

#include <QPoint>
#include <QString>

namespace vesk {

class FormRules;
class FormWindow;
class Window;

// Buttons whose picture is not among the program's icons get the style's
// standard one, so that no button is left blank (the help button has no text).
void fillMissingIcons(Window& w);

// "Справка": the program's help, or the word that none is installed.
void standardHelp();

// A window seen for the first time opens at `where` (a stored position wins).
void placeFirstTime(Window& w, const QString& section, QPoint where);

// Opens a directory form, captioned for its request, runs it until it is
// done (the help button shows the help) and closes it.
void runDirectoryForm(Window& w, FormWindow& fw, FormRules& form, const QString& insertCaption,
                      const QString& changeCaption);

// A name that no key of its table would hold.
bool blankName(const QString& name);

}  // namespace vesk
