#pragma once
// Small file and text routines shared by the report engine. Paths may be
// written with "\" (".\Template\logo.bmp"); trailing blanks of a
// fixed-width name are not part of it.

#include <QString>
#include <QStringView>

namespace vesk {

// ---- The engine's helpers --------------------------------------------------

// Writes `replacement`, made exactly as long as `find` (cut, or padded with
// blanks), over every occurrence of `find` in the file, in place. Texts are
// compared and written as UTF-8 bytes. When the file cannot be opened the user
// is told ("File Error") and false is returned; read and write errors end the
// scan silently.
bool ReplaceInFile(const QString& fileName, const QString& find, const QString& replacement);

// Gives the file name the extension (1 to 3 characters without "."): the
// name's own extension is replaced, or the extension is appended. A name that
// already ends with it (in any case) is left alone. The result is cut to
// `size` characters when `size` is not negative.
void ForceExtension(QString& fileName, const QString& extension, qsizetype size = -1);

// Every blank before the last non-blank character becomes "_"; the length is kept.
QString BlanksToUnderscores(const QString& text);

// Reads a key of an ini file.
// plain: the value of the key in `file`, or `defaultValue`.
// profile: the value in the user profile (userProfileFile() of
// platform/ini); when it is blank the default is written there and returned.
// neither: as profile, but in `file`.
QString ReadIniValue(bool plain, bool profile, const QString& section, const QString& key,
                     const QString& defaultValue, const QString& file = QString());

// The value of an environment variable (name up to 64 characters); blank when
// it is not set or longer than 512 characters.
QString EnvironmentValue(const QString& name);

// Finds a file: the name as given when it exists, else its base name in the
// start folder (unless `skipStartFolder`) and then in the folders of PATH,
// the first that exists, as a host path; the name as given when none does.
// File names match without regard to case, as the data files' do; a drive
// or a network share in the name ("C:\PICS\LOGO.BMP") names no place on this
// system, so only its base name is looked for. Never fails.
QString FindOnPath(bool skipStartFolder, const QString& startFolder, const QString& fileName);

// Template units of 1/48 inch to and from the inches form (inches * 100 +
// 48ths) that the report properties window shows: 408 units <-> 824.
qint32 UnitsToInches(qint32 units);
qint32 InchesToUnits(qint32 inches);

}  // namespace vesk
