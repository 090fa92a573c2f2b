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
#include <functional>

namespace vesk::storage {

void setDataFolder(const QString& folder);  // empty: the current folder
QString dataFolder();

struct TableName {
    QString file;   // host path of the file; empty when the name reaches none
    QString table;  // the table inside it; empty for the file's one table
    // The name starts with a drive ("D:\BASE") or a network share
    // ("\\SERVER\SHARE"): no place on this system, so nothing may be opened
    // or made for it (the file is then empty).
    bool foreign = false;
};

// The host path of a file name (a "\!TABLE" part is dropped).
QString hostPath(const QString& name);
TableName splitTableName(const QString& name);
// Whether a file name starts with a drive or a network share.
bool isForeignName(const QString& name);
// Whether a table's name leads to a foreign place (splitTableName() would
// say so), told without looking at the disk.
bool namesForeignPlace(const QString& name);

// The existing file or folder a host path names when its components are
// compared without regard to case ("/data/PICS/LOGO.BMP" finds
// "/data/pics/logo.bmp"); a relative path is taken in the current folder.
// Empty when there is none.
QString existingPathIgnoringCase(const QString& hostPath);

namespace detail {
// What a folder's entry is, links followed: a broken link, a device or a
// socket is something else.
enum class EntryKind { Folder, File, Other };
// Calls `entry` with the name and kind of every entry of the host folder
// `dir` but "." and "..", in the order the folder gives them; false when the
// folder cannot be read. Only links are looked at beyond the listing.
bool forEachEntry(const QString& dir, const std::function<void(const QString&, EntryKind)>& entry);
}  // namespace detail

}  // namespace vesk::storage
