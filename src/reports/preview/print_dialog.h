#pragma once
// The report engine's print dialog "Печать": copies, collation, the pages to
// print, odd or even pages only, printing to a file.

#include <QStringList>

#include "reports/model/print_choices.h"

class QPrinter;

namespace vesk {

class Window;

// Shows the dialog on the calling thread over `choices`. `pages` are the
// page images already made (page files); with none yet, the dialog only
// records the choices, which the print then uses; with pages, the chosen
// ones are printed (on a printer set up as `printer`) before the dialog
// returns; a choice that selects none of them is told and the dialog stays.
// The "&Принтер" button sets `printer` up. Returns 1 when
// the user confirmed (and the pages, if any, were printed), 0 when the
// dialog was cancelled or closed, or the printing failed.
int ReportPrintDialog(PrintChoices& choices, const QStringList& pages, QPrinter& printer);
int ReportPrintDialog(PrintChoices& choices, const QStringList& pages = {});

// Makes `w` a dialog of its thread (before it opens): a separate window
// above the others, Esc taken as an alert key for the procedure to cancel.
void openAsDialog(Window& w);

// The dialog's texts in the engine's language (section "PrintDialog").
QString printDialogText(const QString& english, const QString& russian, const QString& key);

}  // namespace vesk
