#pragma once
// File names of the platform mapped to this host, at this one boundary.
//
// "\" and "/" both separate folders; ".\" is the current (data) folder. A
// relative name resolves against the data folder when one is set, else
// against the process's current folder. A name component that does not exist
// as written matches an existing one that differs only in case (the
// platform's names ignore case). "FILE\!TABLE" names the table TABLE inside
// FILE.

#include <QString>

namespace vesk::storage {

void setDataFolder(const QString& folder);  // empty: the current folder
QString dataFolder();

struct TableName {
    QString file;   // host path of the file
    QString table;  // the table inside it; empty for the file's one table
};

// The host path of a file name (a "\!TABLE" part is dropped).
QString hostPath(const QString& name);
TableName splitTableName(const QString& name);

}  // namespace vesk::storage
