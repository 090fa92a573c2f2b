#pragma once
// Small file and text routines shared by the report engine, and where the
// engine's ini files live on this system.

#include <QString>
#include <QStringView>

namespace vesk {

// ---- Where files named without a folder live -------------------------------

// The user's configuration folder: $XDG_CONFIG_HOME/vesk, or ~/.config/vesk
// when XDG_CONFIG_HOME is not set. Ini files named without a folder (the
// text override file, the user profile) live here.
QString userConfigFolder();
// Points the configuration folder elsewhere (tests); an empty folder goes
// back to the default.
void setUserConfigFolder(const QString& folder);

// The user profile ("win.ini" in the configuration folder): designer settings,
// printer scales and the defaults of new frames.
QString userProfilePath();

// A path written with "\" (".\Template\a.rpt") in the host's form.
QString hostPath(QStringView path);
// The host path of an ini file: a name without any folder lives in the
// configuration folder, any other name is mapped with hostPath().
QString iniFilePath(QStringView name);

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
// profile: the value in the user profile; when it is blank the default is
// written there and returned.
// neither: as profile, but in `file`.
QString ReadIniValue(bool plain, bool profile, const QString& section, const QString& key,
                     const QString& defaultValue, const QString& file = QString());

// The value of an environment variable (name up to 64 characters); blank when
// it is not set or longer than 512 characters.
QString EnvironmentValue(const QString& name);

// Finds a file: the name as given when it exists, else its base name in the
// start folder (unless `skipStartFolder`) and then in the folders of PATH,
// the first that exists; the name as given when none does. Never fails.
QString FindOnPath(bool skipStartFolder, const QString& startFolder, const QString& fileName);

// Template units of 1/48 inch to and from the inches form (inches * 100 +
// 48ths) that the report properties window shows: 408 units <-> 824.
qint32 UnitsToInches(qint32 units);
qint32 InchesToUnits(qint32 inches);

}  // namespace vesk
