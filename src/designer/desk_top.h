#pragma once
// The designer's desk top: the window in which a template is designed. It
// runs on the thread of the print run that designs, until the user closes
// it; one desk top at a time in the program.
#include <QString>

namespace vesk {
class ReportFormatter;

// Runs the desk top on `formatter` until the window closes. A second desk
// top while one is open beeps and returns at once.
void DeskTop(ReportFormatter& formatter);

// The thread running the desk top, 0 when none.
int DeskTopThread();

// Makes DesignReport open the desk top.
void RegisterDeskTop();

// Save ("&Сохранить"): into the template's file, or under a name asked
// for when it has none. True when the template is no longer modified.
bool SaveTemplate(ReportFormatter& formatter);

// The question on close and on starting anew: true when the designer may
// go on (saved, or the changes given up), false when it stays as it is.
bool AskToSaveChanges(ReportFormatter& formatter);

// Open ("&Открыть"): asks for a template of the report's kind and loads it.
// A load that fails leaves an empty template without a file name, so that
// nothing half-loaded can be saved over the file. False when cancelled.
bool OpenTemplate(ReportFormatter& formatter);

}  // namespace vesk
