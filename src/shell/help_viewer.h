#pragma once
// The program's help: shown in a help window when a help file of the
// program is installed, else the user is told that help is not installed.

#include <QString>

namespace vesk {

// The help file of the program: "vesk-help.html" in the program's folder.
QString helpFilePath();

// Opens the help window on a new thread, or tells the user that help is not
// installed. `topic` is "contents", "search" or "help" (the menu item).
void showHelp(const QString& topic);

}  // namespace vesk
