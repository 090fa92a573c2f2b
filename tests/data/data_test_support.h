#pragma once
// Helpers of the data-layer tests: a data folder the program's tables live
// in, and raw access to a data file. A second station, or a run that must
// end the program, is the station helper's (support/station.h).

#include <QString>
#include <QStringList>

#include "platform/storage/table.h"
#include "support/data_folder.h"
#include "support/program_state.h"
#include "support/station.h"

namespace vesk::test {

// Points the program's data files into a fresh temporary folder (File_PATH)
// and closes every table of this thread again afterwards.
class DataFiles {
public:
    DataFiles();
    ~DataFiles();
    QString path() const { return folder_.path(); }
    QString file(const QString& name) const { return folder_.file(name); }

private:
    DataFolder folder_;
};

// Runs an SQL statement on a data file directly, past the driver (to damage
// a file the way a crash or an old program would). False on failure.
bool execSql(const QString& file, const QString& sql);
// The name of the one record table inside a data file.
QString recordTableOf(const QString& file);

QByteArray fileBytes(const QString& path);

// How a data file stores its tables: its encoding and page size, every
// table and key as the engine keeps its definition, and the layouts the
// driver recorded, one line each.
QStringList storedLayoutOf(const QString& file);

}  // namespace vesk::test
