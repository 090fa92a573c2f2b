#pragma once
// The desk's three groups of picture buttons on the tool bar: horizontal
// and vertical alignment of the selected frame (radio groups on its
// ALIGNMENTH and ALIGNMENTV) and its four border lines (independent
// toggles on LEFTBORDER, RIGHTBORDER, TOPBORDER, BOTTOMBORDER). The groups
// are the formatter's TOOLALIGNH, TOOLALIGNV and TOOLBORDERS; each button
// is the window's checkable action of its region name, showing the image
// of the state its group gives it.
//
//   RegisterDeskTools(f);                  // the desk opens
//   ShowDeskTools(w, editor);              // after every change of selection
//   if (TakeDeskTool(w, editor, control))  // a control was accepted
//       repaint();

#include <QString>

namespace vesk {

class DeskEditor;
class ReportFormatter;
class Window;

// Registers the twelve buttons in their groups, all disabled.
void RegisterDeskTools(ReportFormatter& formatter);
// Releases the buttons (the desk closes).
void KillDeskTools(ReportFormatter& formatter);

// Binds the groups to the first selected frame when the selection allows
// them (the spread button only while the frame splits its text), else
// disables them; then shows every button's state in `w`.
void ShowDeskTools(Window& w, const DeskEditor& desk);

// A click on `control`: false when it is no tool button. A click that
// changes the frame lays its text out again and sets MODIFIEDFLAG; one
// that changes nothing (the pressed radio button again) leaves the flag.
bool TakeDeskTool(Window& w, DeskEditor& desk, const QString& control);

}  // namespace vesk
