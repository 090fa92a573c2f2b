// The folder picker "Выбор каталога": its logic on real folders, and the
// window on the offscreen platform.
#include "pickers/pick_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QTreeWidget>

#include "platform/ui/window.h"
#include "support/data_folder.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

// One drive covering the whole file system, for tests that need no choice between drives. Drive
// roots are written with their closing slash.
const QList<PickerDrive> kDrives{{QStringLiteral("/"), DriveKind::Fixed}};

// A folder tree: <root>/Alpha/Inner, <root>/beta, <root>/Gamma and a file.
struct Tree {
    DataFolder data;
    // Keeps the closing slash, as current() does, so expected paths are built by plain joining.
    // Where the slash must be absent, as in the first entry of rows(), the tests use data.path().
    QString root;
    Tree() {
        root = data.path() + u'/';
        QDir d(data.path());
        // mkpath also creates missing parents, so Alpha comes into being together with Inner.
        d.mkpath(QStringLiteral("Alpha/Inner"));
        d.mkpath(QStringLiteral("beta"));
        d.mkpath(QStringLiteral("Gamma"));
        // Opening for writing is enough to create the file, and the destructor closes it. It
        // serves as an entry the list must leave out and as a start path that is no folder.
        QFile f(root + QStringLiteral("note.txt"));
        f.open(QIODevice::WriteOnly);
    }
};

TEST(FolderPicker, StartsAtTheGivenFolderOrTheFirstFixedRoot) {
    Tree t;
    const QString previous = QDir::currentPath();
    // The relative cases are resolved against this folder: ".\Inner" becomes <root>/Alpha/Inner/.
    // The working folder belongs to the whole process, hence the saved value.
    QDir::setCurrent(t.root + QStringLiteral("Alpha"));
    struct Case {
        const char* name;
        QString given;
        QList<PickerDrive> drives;
        QString start;
        int drive;
    };
    // Both roots are a prefix of <root>/beta. The expected index 1 shows that the nearer root
    // wins, not the first in the list.
    const QList<PickerDrive> twoVolumes{{QStringLiteral("/"), DriveKind::Fixed},
                                        {t.root, DriveKind::Removable}};
    const QList<PickerDrive> noFixed{{QStringLiteral("/mnt/a/"), DriveKind::Remote},
                                     {QStringLiteral("/mnt/b/"), DriveKind::CdRom}};
    // A start that cannot be used falls back to a drive's root, not to the nearest existing
    // parent: <root>/note.txt lies on the second volume, yet the picker starts at "/" on drive 0.
    const Case cases[] = {
        {"absolute, without the closing slash", t.root + "Gamma", kDrives, t.root + "Gamma/", 0},
        {"relative, written with backslashes", QStringLiteral(".\\Inner"), kDrives,
         t.root + "Alpha/Inner/", 0},
        {"the current folder", QStringLiteral(".\\"), kDrives, t.root + "Alpha/", 0},
        {"on a mounted volume", t.root + "beta", twoVolumes, t.root + "beta/", 1},
        {"a folder that does not exist", t.root + "missing", kDrives, QStringLiteral("/"), 0},
        {"a file is no folder", t.root + "note.txt", twoVolumes, QStringLiteral("/"), 0},
        {"blank", QStringLiteral("   "), kDrives, QStringLiteral("/"), 0},
        {"no fixed drive: the last one", QString(), noFixed, QStringLiteral("/mnt/b/"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FolderPicker picker(c.drives, c.given, 255);
        EXPECT_EQ(picker.current(), c.start);
        EXPECT_EQ(picker.drive(), c.drive);
    }
    // Looking at a relative path never moves the program's own folder.
    EXPECT_EQ(QDir::currentPath(), t.root + QStringLiteral("Alpha"));
    // The checks above are EXPECTs, so a failing case still gets here and later tests find the old
    // working folder.
    QDir::setCurrent(previous);
}

TEST(FolderPicker, ListsSubfoldersByNameAndWalksUpAndDown) {
    Tree t;
    FolderPicker picker(kDrives, t.root, 255);
    // Names keep their case; the file is not listed.
    EXPECT_EQ(picker.rows(), (QStringList{t.data.path(), QStringLiteral("Alpha"),
                                          QStringLiteral("beta"), QStringLiteral("Gamma")}));
    // Rows count from 1, while rows() is indexed from 0. Row 1 is the current folder, so row 2 is
    // its first subfolder, Alpha.
    picker.activate(2);
    EXPECT_EQ(picker.current(), t.root + QStringLiteral("Alpha/"));
    picker.activate(2);
    EXPECT_EQ(picker.current(), t.root + QStringLiteral("Alpha/Inner/"));
    EXPECT_EQ(picker.rows(), QStringList{t.root + QStringLiteral("Alpha/Inner")});  // no subfolders
    // Activating row 1 goes to the parent: Inner to Alpha, then Alpha to the root folder.
    picker.activate(1);
    picker.activate(1);
    EXPECT_EQ(picker.current(), t.root);
    picker.activate(9);  // no such row
    EXPECT_EQ(picker.current(), t.root);
}

TEST(FolderPicker, GoingUpStopsAtTheDrivesRoot) {
    Tree t;
    const QList<PickerDrive> drives{{QStringLiteral("/"), DriveKind::Fixed},
                                    {t.root, DriveKind::Removable}};
    FolderPicker onVolume(drives, t.root + QStringLiteral("Alpha/Inner"), 255);
    onVolume.up();
    EXPECT_EQ(onVolume.current(), t.root + QStringLiteral("Alpha/"));
    onVolume.up();
    // One step more than there are levels. <root> has a parent on the "/" drive, but the picker
    // stands on drive 1 and must stay at that drive's root.
    onVolume.up();
    EXPECT_EQ(onVolume.current(), t.root);

    FolderPicker atRoot(kDrives, QStringLiteral("/"), 255);
    atRoot.up();
    EXPECT_EQ(atRoot.current(), QStringLiteral("/"));
    // Other folders lose their closing slash in the first row; "/" has to keep it, or the row
    // would be blank.
    EXPECT_EQ(atRoot.rows().first(), QStringLiteral("/"));

    onVolume.chooseDrive(0);
    EXPECT_EQ(onVolume.current(), QStringLiteral("/"));
    EXPECT_EQ(onVolume.drive(), 0);
}

TEST(FolderPicker, AFolderLongerThanTheCallersValueDoesNotFit) {
    Tree t;
    const QString inner = t.root + QStringLiteral("Alpha/Inner/");
    // The closing slash counts towards the length, and a path of exactly the maximum still fits.
    EXPECT_TRUE(FolderPicker(kDrives, inner, int(inner.size())).fits());
    // "Alpha/" is six characters shorter than "Alpha/Inner/", so with a limit one below the latter
    // it fits with five to spare. Entering Inner then goes over by one.
    FolderPicker picker(kDrives, t.root + QStringLiteral("Alpha"), int(inner.size()) - 1);
    EXPECT_TRUE(picker.fits());
    picker.activate(2);
    EXPECT_FALSE(picker.fits());
    EXPECT_EQ(picker.current(), inner);  // shown whole, never cut
}

TEST(FolderPicker, DriveKindsComeFromTheFileSystem) {
    struct Case {
        const char* type;
        const char* root;
        DriveKind kind;
    };
    // The kind depends on the type and the mount point together: ext4 is Fixed at "/" but
    // Removable under /run/media/.
    const Case cases[] = {
        {"ext4", "/", DriveKind::Fixed},
        {"nfs4", "/srv/share/", DriveKind::Remote},
        {"cifs", "/mnt/office/", DriveKind::Remote},
        {"iso9660", "/media/cd/", DriveKind::CdRom},
        {"tmpfs", "/tmp/", DriveKind::RamDisk},
        {"vfat", "/media/user/STICK/", DriveKind::Removable},
        {"ext4", "/run/media/user/disk/", DriveKind::Removable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(driveKindOf(c.type, QString::fromLatin1(c.root)), c.kind);
    }
    // This list comes from the machine running the test, so the checks are limited to its form:
    // not empty, "/" first, closing slashes. The ASSERT guards first(), which needs a non-empty
    // list.
    const QList<PickerDrive> drives = systemDrives();
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.first().root, QStringLiteral("/"));
    for (const PickerDrive& d : drives) EXPECT_TRUE(d.root.endsWith(u'/')) << qPrintable(d.root);
}

// The picker on a thread of its own, as the settings window calls it.
struct PickerRun {
    // Handed to PickFolder as the caller's value and read again after the window closes: the
    // chosen folder after ok, the old text after cancel.
    QString path;
    // Set after PickFolder comes back, so it stays false as long as the window is open.
    bool returned = false;
    // The thread works on this object's members, so the object must outlive the window; the tests
    // press ok or cancel before it goes out of scope. They also look for the window straight after
    // construction.
    PickerRun(const QString& given, int maxLength) : path(given) {
        runOnNewThread([this, maxLength] {
            PickFolder(path, maxLength);
            returned = true;
        });
    }
};

void doubleClickFolder(const QString& name) {
    auto* tree = qobject_cast<QTreeWidget*>(findControl(QStringLiteral("folders")));
    ASSERT_NE(tree, nullptr);
    // Subfolders are nested below the current folder's item, so the search has to be recursive.
    // Exactly one hit is required, as a second would make the click ambiguous.
    const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << qPrintable(name);
    const QRect r = tree->visualItemRect(found.first());
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // tree widget itself.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    runUntilIdle();
}

TEST(PickFolderWindow, CancelKeepsTheCallersPath) {
    Tree t;
    // An existing folder, a relative path and a missing one. Cancel must give back the very text,
    // neither made absolute nor replaced by the fallback folder.
    for (const QString& given : {t.root + QStringLiteral("Gamma"), QStringLiteral(".\\"),
                                 t.root + QStringLiteral("missing")}) {
        SCOPED_TRACE(qPrintable(given));
        PickerRun run(given, 100);
        Window* w = findWindow(QStringLiteral("Выбор каталога"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->focusedControl(), QStringLiteral("folders"));
        // Of the three paths just the one to Gamma ends in "a". That run moves to another folder
        // first, to show that cancel drops the move too.
        if (given.endsWith(u'a')) {
            doubleClickFolder(t.data.path() + QStringLiteral("/Gamma"));  // up
            EXPECT_EQ(w->text(QStringLiteral("current")), t.root);
        }
        press(QStringLiteral("cancel"));
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(run.path, given);
    }
}

TEST(PickFolderWindow, OkGivesTheChosenFolder) {
    Tree t;
    PickerRun run(t.root, 100);
    Window* w = findWindow(QStringLiteral("Выбор каталога"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text(QStringLiteral("current")), t.root);
    doubleClickFolder(QStringLiteral("Alpha"));
    // With the variable set, a picture of the window is saved while Alpha is open; otherwise
    // nothing happens here.
    if (const QString look = qEnvironmentVariable("VESK_LOOK_DIR"); !look.isEmpty())
        w->frameWidget()->grab().save(look + QStringLiteral("/pick_folder.png"));
    doubleClickFolder(QStringLiteral("Inner"));
    EXPECT_EQ(w->text(QStringLiteral("current")), t.root + QStringLiteral("Alpha/Inner/"));
    press(QStringLiteral("up"));
    EXPECT_EQ(w->text(QStringLiteral("current")), t.root + QStringLiteral("Alpha/"));
    EXPECT_FALSE(run.returned);
    press(QStringLiteral("ok"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.path, t.root + QStringLiteral("Alpha/"));
    EXPECT_EQ(findWindow(QStringLiteral("Выбор каталога")), nullptr);
}

TEST(PickFolderWindow, AFolderTooLongForTheValueIsRefused) {
    Tree t;
    const QString alpha = t.root + QStringLiteral("Alpha/");
    // Room for three characters more than Alpha/. "Inner/" adds six, so ok is disabled there and
    // enabled again one level up.
    PickerRun run(alpha, int(alpha.size()) + 3);
    Window* w = findWindow(QStringLiteral("Выбор каталога"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->enabled(QStringLiteral("ok")));
    doubleClickFolder(QStringLiteral("Inner"));
    EXPECT_EQ(w->text(QStringLiteral("current")), alpha + QStringLiteral("Inner/"));
    EXPECT_FALSE(w->enabled(QStringLiteral("ok")));
    press(QStringLiteral("up"));
    EXPECT_TRUE(w->enabled(QStringLiteral("ok")));
    doubleClickFolder(QStringLiteral("Inner"));
    // Cancel has to work from a folder that does not fit, and still leaves the value at Alpha/.
    press(QStringLiteral("cancel"));
    EXPECT_EQ(run.path, alpha);
}

}  // namespace
}  // namespace vesk::test
