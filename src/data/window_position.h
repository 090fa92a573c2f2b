#pragma once
// Window placement kept in the settings file under the procedure name:
// keys "Maximize" ("Yes"/"No"), "XPosit", "YPosit", "Width", "Height".
//
//   Window w(Ui::UpdateVal{}, "UPDATE:VAL");
//   w.open();
//   RestoreWindowPosition(LayoutIniPath, "UPDATE:VAL");
//   ... events ...
//   SaveWindowPosition(LayoutIniPath, "UPDATE:VAL");
//   w.close();

#include <QString>

namespace vesk {

class Window;

// For the current window of the calling thread (its last opened one).
void SaveWindowPosition(const QString& iniFile, const QString& section);
void RestoreWindowPosition(const QString& iniFile, const QString& section);
// For a given window.
void SaveWindowPosition(Window& window, const QString& iniFile, const QString& section);
void RestoreWindowPosition(Window& window, const QString& iniFile, const QString& section);

}  // namespace vesk
