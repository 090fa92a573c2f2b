#pragma once
// Start of the program: configuration, data-file paths, locale and key
// substitutions, then the main frame.

#include <QString>

namespace vesk {

// The program's start: prepares everything below, then runs the main frame
// "Main"; returns when the frame has closed.
void ProgramMain();

// Everything ProgramMain does before it calls the frame, for the program
// file `programFile`: help file name, ProgramIniPath, the data-file name
// variables and File_PATH, baseval, BuildWord, the locale, the key
// substitutions, LayoutIniPath and the "DataArchiv" default.
void prepareProgram(const QString& programFile);

// The configuration file of a program file: its extension replaced by
// ".ini", or ".ini" appended when it has none.
QString configurationPathFor(const QString& programFile);

// The folder of the running program file, ending with a separator.
QString ProgramFolder();
// The folder of `programFile`, ending with a separator.
QString folderOf(const QString& programFile);

// Writes `value` under `key` of `section` in LayoutIniPath when the value
// stored there is empty or blank.
void EnsureIniDefault(const QString& value, const QString& key, const QString& section);

}  // namespace vesk
