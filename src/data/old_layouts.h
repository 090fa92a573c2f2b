#pragma once
// The record layouts that earlier versions of the program wrote, and the
// version each data file has now.

#include <QString>
#include <map>

#include "platform/storage/table.h"

namespace vesk {

struct FileHistory {
    QString label;  // under which the version table records the file
    int currentVersion = 0;
    // Old layouts by version, each a table over the file being converted.
    std::map<int, storage::TableBase*> oldLayouts;
    // The current layout over the temporary file.
    storage::TableBase* converted = nullptr;
};

// The history of the data file named `fileName` (compared with the name
// variables without regard to case or trailing blanks); nullptr when the
// name is none of the program's data files.
const FileHistory* historyOfFile(const QString& fileName);

// The files the tables above open while a conversion runs (per thread).
void setConversionFiles(const QString& source, const QString& temporary);

// The version table "File.upg\!Version".
struct VersionRecord {
    QString FILELABEL;  // CSTRING(255)
    QString FILENAME;   // CSTRING(255)
    qint32 FILEVERSION = 0;
};
storage::Table<VersionRecord>& versionTable();

}  // namespace vesk
