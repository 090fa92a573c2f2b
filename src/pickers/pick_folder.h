#pragma once
// "Выбор каталога": choosing a folder by drive and folder tree.
//
//   PickFolder(File_PATH, 100, top);   // File_PATH changes only on OK
//
// On this system the drives are the root folder and the mounted volumes;
// their kinds come from their file systems. Paths use "/" and keep their
// case; the program's current folder is never changed. A folder longer
// than the value it would go into is refused (OK disabled, a beep), never cut.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vesk {

// Kinds of drives, numbered as the picker's icons were.
enum class DriveKind { Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

struct PickerDrive {
    QString root;  // "/" or a mount point, ending with "/"
    DriveKind kind = DriveKind::Fixed;
};

// The kind of a volume by its file system type ("nfs4", "iso9660", ...)
// and its mount point.
DriveKind driveKindOf(const QByteArray& fileSystemType, const QString& root);
// The root folder first, then every mounted volume that is a folder, by path.
QList<PickerDrive> systemDrives();

// The picker's logic, without a window.
class FolderPicker {
public:
    // `given` is the caller's path ("\" taken as "/"; relative to the
    // current folder); `maxLength` the length of the value it goes into.
    FolderPicker(QList<PickerDrive> drives, const QString& given, int maxLength);

    const QList<PickerDrive>& drives() const { return drives_; }
    int drive() const { return drive_; }  // index into drives(), -1 none
    // The current folder, absolute, ending with "/".
    QString current() const { return current_; }
    // Row 1 the current folder without its closing "/" (a root whole),
    // then the names of its subfolders.
    const QStringList& rows() const { return rows_; }
    // Whether the current folder fits the caller's value.
    bool fits() const { return current_.size() <= maxLength_; }

    // A double click on row `row` (1 first): row 1 goes up, another row
    // goes into that subfolder.
    void activate(int row);
    // Up one level; the selected drive's root stays as it is.
    void up();
    void chooseDrive(int index);

private:
    void setCurrent(const QString& folder);
    int driveOf(const QString& folder) const;

    QList<PickerDrive> drives_;
    int maxLength_;
    int drive_ = -1;
    QString current_;
    QStringList rows_;
};

// The window "Выбор каталога", on the caller's thread. `path` becomes the
// chosen folder on OK and stays as it was on Cancel. `verticalPosition`:
// above 0 the window's top is position + 30, below 0 it is |position| minus
// the window's height minus 5, 0 its default place.
void PickFolder(QString& path, int maxLength, qint32 verticalPosition = 0);

}  // namespace vesk
