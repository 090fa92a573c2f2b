#pragma once
// Open modes enforced between threads and stations.
//
// Every folder holding data files has one lock file, "vesk.lck". Each open
// takes open-file-description locks (they belong to the open, not to the
// process, so two opens in one process conflict like two stations, and a
// process that dies loses them) on bytes chosen by the names:
// - the file's byte: shared by every open; remove and rename need it alone;
// - the table's read and write bytes: shared by an open that reads or
//   writes, held alone by an open that denies others reading or writing.

#include <QString>
#include <memory>

namespace vesk::storage::detail {

class FileLock {
public:
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // An open of `table` in `file` in `mode`; the error code when refused.
    static int forOpen(const QString& file, const QString& table, int mode,
                       std::unique_ptr<FileLock>& out);
    // Nobody else may have `table` open (creation replaces it).
    static int forTableAlone(const QString& file, const QString& table,
                             std::unique_ptr<FileLock>& out);
    // Nobody may have any table of `file` open (removal, renaming).
    static int forFileAlone(const QString& file, std::unique_ptr<FileLock>& out);

private:
    FileLock() = default;
    int fd_ = -1;
};

}  // namespace vesk::storage::detail
