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
// For a given window. Restoring never makes a window inside the frame
// larger than the frame's client area.
void SaveWindowPosition(Window& window, const QString& iniFile, const QString& section);
void RestoreWindowPosition(Window& window, const QString& iniFile, const QString& section);

// Right after a window opened: its normal size as opened (its designed
// size, also when it came up maximized over a maximized window) becomes
// its minimum, never more than the frame's client area. The maximized
// state it came up in stays.
void KeepOpenedSizeAsMinimum(Window& window);

}  // namespace vesk
