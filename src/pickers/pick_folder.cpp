/*
 * Lets the user walk through mounted volumes and their folders and pick one. systemDrives lists
 * the volumes, FolderPicker keeps the chosen drive, the current folder and the rows to show, and
 * PickFolder passes window events to it and redraws with showPicker. Folder and drive paths end in
 * a slash throughout, which the prefix tests and the joining of names rely on. Rows are counted
 * from 1: row 1 is the current folder, the rest are its subfolders. The caller's path is written
 * on OK alone.
 */
#include "pickers/pick_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "ui_PickFolder.h"

namespace vesk {

namespace {

// The closing slash makes prefix tests stop at whole names: "/media/usb/" does not match
// "/media/usb2/", as "/media/usb" would.
QString withSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// Kernel and system file systems are no place for the user's files.
bool systemFileSystem(const QByteArray& type, const QString& root) {
    static const QList<QByteArray> types{
        "proc",     "sysfs",      "devtmpfs",  "devpts",     "cgroup",      "cgroup2",
        "mqueue",   "debugfs",    "tracefs",   "securityfs", "pstore",      "bpf",
        "autofs",   "hugetlbfs",  "configfs",  "fusectl",    "binfmt_misc", "nsfs",
        "efivarfs", "rpc_pipefs", "selinuxfs", "squashfs"};
    if (types.contains(type)) return true;
    // The mount point itself is compared without its slash, so "/proc" and "/proc/x" match but
    // "/process" does not.
    for (const char* prefix : {"/proc/", "/sys/", "/dev/", "/run/user/", "/snap/"})
        if (root.startsWith(QLatin1String(prefix)) || root == QLatin1String(prefix).chopped(1))
            return true;
    return false;
}

QIcon driveIcon(DriveKind kind) {
    QStyle* s = QApplication::style();
    switch (kind) {
        case DriveKind::Removable:
            return s->standardIcon(QStyle::SP_DriveFDIcon);
        case DriveKind::Remote:
            return s->standardIcon(QStyle::SP_DriveNetIcon);
        case DriveKind::CdRom:
            return s->standardIcon(QStyle::SP_DriveCDIcon);
        case DriveKind::RamDisk:
            return s->standardIcon(QStyle::SP_DriveHDIcon);
        case DriveKind::Fixed:
            break;
    }
    return s->standardIcon(QStyle::SP_DriveHDIcon);
}

}  // namespace

DriveKind driveKindOf(const QByteArray& type, const QString& root) {
    static const QList<QByteArray> remote{
        "nfs",  "nfs4",      "cifs",  "smbfs",      "smb3",        "9p",         "afs",
        "ceph", "glusterfs", "davfs", "fuse.sshfs", "fuse.davfs2", "fuse.rclone"};
    // The file system type is tested before the location, so a disc mounted under /media is a
    // CdRom and a network share there is Remote; what remains under /media is Removable.
    if (remote.contains(type)) return DriveKind::Remote;
    if (type == "iso9660" || type == "udf") return DriveKind::CdRom;
    if (type == "tmpfs" || type == "ramfs") return DriveKind::RamDisk;
    if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")))
        return DriveKind::Removable;
    return DriveKind::Fixed;
}

QList<PickerDrive> systemDrives() {
    QList<PickerDrive> drives;
    // The root volume goes in ahead of the others and stays out of the sort, so the list is never
    // empty and begins with "/".
    drives.append({QStringLiteral("/"), driveKindOf(QStorageInfo::root().fileSystemType(), "/")});
    QList<PickerDrive> volumes;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        // cleanPath drops a trailing slash, as the comparison with "/" and systemFileSystem
        // expect; the slash is put back for the stored folder.
        const QString root = QDir::cleanPath(v.rootPath());
        if (root == u"/" || !QFileInfo(root).isDir()) continue;  // files bound into place
        if (systemFileSystem(v.fileSystemType(), root)) continue;
        const QString folder = withSlash(root);
        // A folder can be mounted over more than once; the first volume reported for it is kept,
        // so the drive list shows no folder twice.
        if (std::any_of(volumes.begin(), volumes.end(),
                        [&](const PickerDrive& d) { return d.root == folder; }))
            continue;
        volumes.append({folder, driveKindOf(v.fileSystemType(), folder)});
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const PickerDrive& a, const PickerDrive& b) { return a.root < b.root; });
    drives.append(volumes);
    return drives;
}

FolderPicker::FolderPicker(QList<PickerDrive> drives, const QString& given, int maxLength)
    : drives_(std::move(drives)), maxLength_(maxLength) {
    QString path = clipRight(given);
    path.replace(u'\\', u'/');
    QString start;
    if (!path.trimmed().isEmpty()) {
        const QFileInfo info(path);  // relative: inside the current folder, which stays
        // A relative path is made absolute here, since going up and finding the drive both work on
        // full paths. A path that is no folder leaves start empty.
        if (info.isDir()) start = withSlash(QDir::cleanPath(info.absoluteFilePath()));
    }
    // Without a usable folder the picker starts on the first fixed drive, else on the last drive
    // in the list, else at "/".
    if (start.isEmpty()) {
        auto fixed = std::find_if(drives_.begin(), drives_.end(),
                                  [](const PickerDrive& d) { return d.kind == DriveKind::Fixed; });
        if (fixed != drives_.end())
            start = fixed->root;
        else if (!drives_.isEmpty())
            start = drives_.last().root;
        else
            start = QStringLiteral("/");
    }
    drive_ = driveOf(start);
    setCurrent(start);
}

// The longest matching root wins: "/media/usb/docs/" begins with both "/" and "/media/usb/", and
// the second is its drive. -1 when no root matches.
int FolderPicker::driveOf(const QString& folder) const {
    int best = -1;
    for (int i = 0; i < drives_.size(); ++i)
        if (folder.startsWith(drives_[i].root) &&
            (best < 0 || drives_[i].root.size() > drives_[best].root.size()))
            best = i;
    return best;
}

void FolderPicker::setCurrent(const QString& folder) {
    current_ = folder;
    rows_.clear();
    // The first row shows the folder without its closing slash, but "/" alone must stay, or the
    // row would be blank.
    rows_.append(current_.size() > 1 ? current_.chopped(1) : current_);
    // Links to folders count as folders, as they do to the user.
    QStringList names = QDir(current_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = collate(a, b);
        // Names the collation holds equal, yet which differ, fall back to plain comparison, so
        // their order does not depend on how the directory was read.
        return c != 0 ? c < 0 : a < b;
    });
    rows_.append(names);
}

void FolderPicker::activate(int row) {
    if (row == 1) {
        up();
        return;
    }
    // Row numbers come from the window and may be 0 when nothing was hit. Row 2 is rows_[1], the
    // first subfolder: in "/home/" with "docs" there, the new folder is "/home/docs/".
    if (row < 2 || row > rows_.size()) return;
    setCurrent(current_ + rows_[row - 1] + u'/');
}

void FolderPicker::up() {
    // Going up stops at the root of the chosen drive. Walking down into another mounted volume
    // does not change drive_, so from "/" the user can come back out of it the same way.
    const QString top = drive_ >= 0 ? drives_[drive_].root : QStringLiteral("/");
    // The current folder lies under the drive's root, so comparing lengths is enough. At the top
    // the folder is read again, which picks up changes on disk.
    if (current_.size() <= top.size()) {
        setCurrent(current_);
        return;
    }
    // The search starts before the closing slash: in "/home/docs/" it finds position 5, and
    // left(6) gives "/home/".
    const int cut = current_.lastIndexOf(u'/', current_.size() - 2);
    setCurrent(current_.left(cut + 1));
}

// An index outside the list, such as the -1 of a drop list with no selection, is ignored.
void FolderPicker::chooseDrive(int index) {
    if (index < 0 || index >= drives_.size()) return;
    drive_ = index;
    setCurrent(drives_[index].root);
}

namespace {

void placeVertically(Window& w, qint32 position) {
    if (position == 0) return;
    QRect r = w.geometry();
    // Pixels here, with no conversion: 50 gives a top of 80; -500 with a window 300 high gives 500
    // - 300 - 5 = 195.
    const int top = position > 0 ? position + 30 : -position - r.height() - 5;
    w.move(QPoint(r.left(), std::max(0, top)));
}

void showPicker(Window& w, const FolderPicker& picker) {
    auto& ui = w.ui<Ui::PickFolder>();
    QStyle* s = QApplication::style();
    ui.current->setText(picker.current());
    ui.folders->clear();
    const QStringList& rows = picker.rows();
    // The first row becomes the tree's top item and the others its children; rowAt counts on this
    // shape to turn an item back into its row number.
    auto* top = new QTreeWidgetItem(ui.folders, {rows.first()});
    top->setIcon(0, s->standardIcon(QStyle::SP_DirOpenIcon));
    for (int i = 1; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(top, {rows[i]});
        item->setIcon(0, s->standardIcon(QStyle::SP_DirClosedIcon));
    }
    top->setExpanded(true);
    ui.folders->setCurrentItem(top);
    // With no matching drive the drop list and its icon stay as they are.
    if (picker.drive() >= 0) {
        ui.drives->setCurrentIndex(picker.drive());
        ui.driveIcon->setPixmap(driveIcon(picker.drives()[picker.drive()].kind).pixmap(32, 32));
    }
    // A folder too long for the caller's value can still be walked through, but OK is off and a
    // beep says so on each redraw.
    ui.ok->setEnabled(picker.fits());
    if (!picker.fits()) beep();
}

// The row of the folder list (1 the current folder) under `point` of its
// viewport, else the current one.
int rowAt(QTreeWidget* tree, QPoint point) {
    QTreeWidgetItem* item = tree->itemAt(point);
    // A point on empty space falls back to the current item, which showPicker sets to the top row,
    // so a double click there goes up.
    if (!item) item = tree->currentItem();
    if (!item) return 0;
    QTreeWidgetItem* parent = item->parent();
    // The first child has index 0 and is row 2, after the current folder.
    return parent ? parent->indexOfChild(item) + 2 : 1;
}

}  // namespace

void PickFolder(QString& path, int maxLength, qint32 verticalPosition) {
    FolderPicker picker(systemDrives(), path, maxLength);
    Window w(Ui::PickFolder{}, QStringLiteral("PickFolder"));
    w.setTopLevel(true);
    auto& ui = w.ui<Ui::PickFolder>();
    QStyle* s = QApplication::style();
    // Filled in the order of picker.drives(), so the drop list's index can go straight to
    // chooseDrive and back.
    for (const PickerDrive& d : picker.drives()) ui.drives->addItem(driveIcon(d.kind), d.root);
    ui.up->setIcon(s->standardIcon(QStyle::SP_FileDialogToParent));
    ui.ok->setIcon(s->standardIcon(QStyle::SP_DialogOkButton));
    ui.cancel->setIcon(s->standardIcon(QStyle::SP_DialogCancelButton));
    w.alert(Key::MouseLeftDouble, QStringLiteral("folders"));
    w.open();
    placeVertically(w, verticalPosition);
    showPicker(w, picker);

    for (const Event& e : w.events()) {
        if (e.is(Event::Opened)) {
            w.setFocusTo(QStringLiteral("folders"));
        } else if (e.is(Event::AlertKey, QStringLiteral("folders")) &&
                   e.key == Key::MouseLeftDouble) {
            // The row must be worked out before showPicker, which deletes the tree's items and
            // builds new ones.
            picker.activate(rowAt(ui.folders, e.point));
            showPicker(w, picker);
        } else if (e.is(Event::Accepted, QStringLiteral("up"))) {
            picker.up();
            showPicker(w, picker);
        } else if (e.is(Event::Accepted, QStringLiteral("drives"))) {
            picker.chooseDrive(ui.drives->currentIndex());
            showPicker(w, picker);
        } else if (e.is(Event::Accepted, QStringLiteral("ok"))) {
            if (!picker.fits()) {  // a folder the caller's value cannot hold is never cut
                beep();
                continue;
            }
            // The folder goes out with its closing slash. Cancelling or closing leaves the loop
            // without this line, so the caller's path stays as it came.
            path = picker.current();
            break;
        } else if (e.is(Event::Accepted, QStringLiteral("cancel")) || e.is(Event::CloseRequest) ||
                   e.is(Event::CloseDown)) {
            break;
        }
    }
    w.close();
}

}  // namespace vesk
