#pragma once
// Converting data files of older layouts to the current one.
//
// Before a thread first uses a table, the procedure that needs it runs
//   UpgradeFile(ORGANIZ, ORGANIZ_PATH, false);
// A file that opens with the current layout is left alone. Otherwise the
// version recorded for it in "File.upg\!Version" names its old layout; every
// record is copied into "FileUpg.$$$" in the current layout, which then takes
// the data file's place. The old file stays until the new one is complete;
// records that cannot be converted are reported, and the old file is then
// kept beside the new one under a backup name.

#include <QString>

#include "platform/storage/table.h"

namespace vesk {

// `fileName` is used only when the table's own file name is blank and
// `nameFromTableOnly` is false.
void UpgradeFile(storage::TableBase& table, const QString& fileName, bool nameFromTableOnly);

// While one lives on the thread, the versions UpgradeFile records are kept
// (and read back) in memory and written when it ends, all with one commit:
// a start that makes every data file waits for the disk once for them, not
// once per file.
class VersionRecording {
public:
    VersionRecording();
    ~VersionRecording();
    VersionRecording(const VersionRecording&) = delete;
    VersionRecording& operator=(const VersionRecording&) = delete;
};

// The version table's file and the temporary file, as the driver names them.
inline const QString kVersionTableName = QStringLiteral("File.upg\\!Version");
inline const QString kUpgradeTempName = QStringLiteral("FileUpg.$$$");

}  // namespace vesk
