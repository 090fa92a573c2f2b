#pragma once
// Profile (ini) files with the platform's semantics.
//
// - Sections and keys are matched without regard to case, Cyrillic too.
// - Values are returned as stored, blanks around them removed; a key present
//   with an empty value reads as "" (not as the default).
// - Writes go through at once: the file on disk is rewritten (atomically)
//   with every other line, comment, blank line, section and key kept as it
//   was, in order. A missing file or section is created; a new key goes after
//   the last key of its section. Line breaks in a value become blanks, so a
//   value can never add lines of its own.
// - Files are written as UTF-8; a file that is not valid UTF-8 is read as
//   cp1251 (and written back as UTF-8 on the next change).
// - Parsed files are cached; a change by another process is seen at the next
//   call (the file's identity, size and modification time are checked), and
//   a write re-reads a changed file first, so it never undoes another
//   process's change.
// - A file named without a folder ("vesk.ini", the user profile) lives in
//   iniFolder(). Backslashes in paths are taken as folder separators.
//
// Comment lines start with ";". Lines that are neither a section header nor
// "key=value" are kept but ignored. When a section appears twice, its keys
// are looked up in both, first occurrence first.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vesk {

QString getIni(QStringView section, QStringView key, QStringView defaultValue, const QString& file);
// A null value deletes the key. False when the section or key is not a valid
// name (empty, holding a line break, "]" in a section or "=" in a key) or the
// file cannot be written; the file is then unchanged.
bool putIni(QStringView section, QStringView key, QStringView value, const QString& file);
bool deleteIniKey(QStringView section, QStringView key, const QString& file);
bool deleteIniSection(QStringView section, const QString& file);
// Keys of a section as written in the file, in file order, each once.
QStringList iniKeys(QStringView section, const QString& file);
// Sections of the file as written, in file order, each once.
QStringList iniSections(const QString& file);

// $XDG_CONFIG_HOME/vesk (~/.config/vesk when unset); created on first write.
QString iniFolder();
// The path a file name stands for: a bare name lives in iniFolder().
QString resolveIniPath(const QString& file);
// The user profile (the Windows "WIN.INI"): iniFolder() + "/win.ini".
QString userProfileFile();

}  // namespace vesk
