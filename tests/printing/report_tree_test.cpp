// The template tree over real template files in a temporary folder.

#include "printing/report_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/values/calendar.h"
#include "report_tree_fixture.h"
#include "support/answers.h"

namespace vesk {
namespace {

using test::Answers;

const QString kVesk = QStringLiteral("F:Vesk");
const QString kTreb = QStringLiteral("F:Treb");

// Builds trees with the same five kinds and turns the queue into plain lists for comparison. The
// queue is flat and in tree order: an entry's level and icon tell what it is, with icon 1 for the
// root, 2 for a kind and 3 for a template.
class ReportTreeTest : public test::TemplateFolderTest {
protected:
    // The five kinds of the report manager.
    void makeKinds(ReportTree& t, const QString& path) {
        // The kinds are started afresh and then added in display order. That order also fixes
        // their sort fields, 10 for the first up to 50 for the fifth.
        t.NewKinds();
        t.addKind(kVesk, QStringLiteral("Платежные поручения"));
        t.addKind(kTreb, QStringLiteral("Платежные требования"));
        t.addKind(QStringLiteral("F:VE:Reestr"), QStringLiteral("Реестр платежных поручений"));
        t.addKind(QStringLiteral("F:TR:Reestr"), QStringLiteral("Реестр платежных требований"));
        t.addKind(QStringLiteral("F:Print:Org"), QStringLiteral("Реестр предприятий"));
        t.FINDPATH = path;
        t.ROOTLEVELNAME = QStringLiteral("Бланки отчетов");
        t.SORTDIRECTION = 0;
    }
    // Entries as "level display file", one per entry in tree order.
    static QStringList shape(const ReportTree& t) {
        // The root and the kinds have no file name, which would leave a blank at the end of the
        // row; trimming removes it, giving "1 Платежные поручения" beside "2 Поручение order.rpt".
        QStringList rows;
        for (const auto& e : t.REPORTTREEQUEUE)
            rows << QStringLiteral("%1 %2 %3").arg(e.LEVEL).arg(e.DISPLAY, e.FILENAME).trimmed();
        return rows;
    }
    // File names of the templates below kind `type`, in tree order.
    static QStringList filesOf(const ReportTree& t, const QString& type) {
        QStringList files;
        for (const auto& e : t.REPORTTREEQUEUE)
            if (e.ICON == 3 && e.REPORTTYPE == type) files << e.FILENAME;
        return files;
    }
    // Counts from 1, as the tree's selection does, and gives 0 for a file that is not listed.
    // Indexing the queue with it needs one subtracted.
    static int positionOf(const ReportTree& t, const QString& file) {
        for (size_t i = 0; i < t.REPORTTREEQUEUE.size(); ++i)
            if (t.REPORTTREEQUEUE[i].FILENAME == file) return int(i) + 1;
        return 0;
    }
};

// Without templates the tree still has its six entries, and the empty kinds carry the positive
// level 1, which means expanded.
TEST_F(ReportTreeTest, AnEmptyFolderShowsTheRootAndEveryKindExpanded) {
    ReportTree t;
    makeKinds(t, folder());
    t.Fill();
    EXPECT_EQ(shape(t), QStringList({"0 Бланки отчетов (" + folder() + ")", "1 Платежные поручения",
                                     "1 Платежные требования", "1 Реестр платежных поручений",
                                     "1 Реестр платежных требований", "1 Реестр предприятий"}));
    std::vector<int> icons, sortFields;
    for (const auto& e : t.REPORTTREEQUEUE)
        icons.push_back(e.ICON), sortFields.push_back(e.SORTFIELD);
    EXPECT_EQ(icons, (std::vector<int>{1, 2, 2, 2, 2, 2}));
    // Kinds are ten apart and the root comes before them at 1, which leaves room for templates
    // right after their kind: 11 below 10, 21 below 20.
    EXPECT_EQ(sortFields, (std::vector<int>{1, 10, 20, 30, 40, 50}));
}

// Four files must stay out, each for a reason of its own: alien.rpt has a type no kind was added
// for, notes.rpt is plain text, damaged.rpt is cut short, and other.txt is a valid template with
// another extension.
TEST_F(ReportTreeTest, TemplatesGoBelowTheirKindsAndEverythingElseIsLeftOut) {
    test::writeTemplate(file("order.rpt"), kVesk, QStringLiteral("Поручение"));
    test::writeTemplate(file("request.rpt"), kTreb, QStringLiteral("Требование"));
    test::writeTemplate(file("orgs.rpt"), QStringLiteral("F:Print:Org"), QStringLiteral("Список"));
    test::writeTemplate(file("alien.rpt"), QStringLiteral("F:Other"), QStringLiteral("Чужой"));
    test::writeFile(file("notes.rpt"), "this is no template\n");
    QByteArray damaged = test::bytesOf(file("order.rpt"));
    // The remaining third begins like a real template, so the file can be told from a good one
    // only by reading further.
    damaged.truncate(damaged.size() / 3);
    test::writeFile(file("damaged.rpt"), damaged);
    test::writeTemplate(file("other.rpt"), kVesk, QStringLiteral("Не .rpt"));
    ASSERT_TRUE(QFile::rename(file("other.rpt"), file("other.txt")));
    // A time three days back makes any rewriting of the file visible, since that would set the
    // time to now.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    test::setChanged(file("order.rpt"), old);
    const QByteArray before = test::bytesOf(file("order.rpt"));
    QStringList filesBefore = QDir(folder()).entryList(QDir::Files);
    filesBefore.removeAll(QStringLiteral("vesk.lck"));  // the stations' lock, not a template

    ReportTree t;
    makeKinds(t, folder());
    t.Fill();
    EXPECT_EQ(shape(t), QStringList({"0 Бланки отчетов (" + folder() + ")", "1 Платежные поручения",
                                     "2 Поручение order.rpt", "1 Платежные требования",
                                     "2 Требование request.rpt", "1 Реестр платежных поручений",
                                     "1 Реестр платежных требований", "1 Реестр предприятий",
                                     "2 Список orgs.rpt"}));
    const auto& order = t.REPORTTREEQUEUE[positionOf(t, "order.rpt") - 1];
    EXPECT_EQ(order.SORTFIELD, 11);
    EXPECT_EQ(order.FILESIZE, before.size());
    // The entry stores day and time as separate numbers, so each is converted back and compared on
    // its own.
    EXPECT_EQ(dateOfDay(order.FILEDATE), old.date());
    EXPECT_EQ(timeOf(order.FILETIME).hour(), old.time().hour());

    // Listing read the files and changed none: same bytes, same time, no journal.
    EXPECT_EQ(test::bytesOf(file("order.rpt")), before);
    // Compared in whole seconds, so that fractions a file system may round do not matter.
    EXPECT_EQ(QFileInfo(file("order.rpt")).lastModified().toSecsSinceEpoch(),
              old.toSecsSinceEpoch());
    QStringList filesAfter = QDir(folder()).entryList(QDir::Files);
    filesAfter.removeAll(QStringLiteral("vesk.lck"));  // the stations' lock, not a template
    EXPECT_EQ(filesAfter, filesBefore);
}

// The folder is also given with a trailing backslash, which must be accepted as a separator and
// not taken for part of the folder's name.
TEST_F(ReportTreeTest, AFolderWithOrWithoutItsTrailingSeparatorListsTheSame) {
    test::writeTemplate(file("order.rpt"), kVesk, QStringLiteral("Поручение"));
    ReportTree plain, trailing;
    makeKinds(plain, folder());
    makeKinds(trailing, folder() + QStringLiteral("\\"));
    plain.Fill();
    trailing.Fill();
    QStringList a = shape(plain), b = shape(trailing);
    // The root shows the folder as it was given.
    EXPECT_EQ(b.takeFirst(), "0 Бланки отчетов (" + folder() + "\\)");
    a.removeFirst();
    EXPECT_EQ(a, b);
    // Two empty listings would also be equal, so this makes sure that the template was really
    // found.
    EXPECT_EQ(filesOf(trailing, kVesk), QStringList({"order.rpt"}));
}

// A folder that does not exist yet is created. One that cannot be used brings a message, and the
// tree still gets its root and kinds, so the window has something to show.
TEST_F(ReportTreeTest, AMissingFolderIsMadeAndAnUnusableOneIsRefused) {
    {
        ReportTree t;
        makeKinds(t, file("new"));
        t.Fill();
        EXPECT_TRUE(QFileInfo(file("new")).isDir());
        EXPECT_EQ(t.REPORTTREEQUEUE.size(), 6u);
    }
    test::writeFile(file("plain"), "x");
    const QString tooLong = file(QString(130, u'д'));
    // The first path leads through "plain", which is a file, so no folder can be made below it.
    // The second is too long to be taken whole. The message shows both in capitals.
    struct Case {
        QString path, shownAs;
    } cases[] = {
        {file("plain") + "/sub", file("plain").toUpper() + "/SUB"},
        {tooLong, tooLong.toUpper()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Answers answers;
        // Fill asks while it runs, so the answer has to be waiting beforehand.
        answers.push(Button::OK);
        ReportTree t;
        makeKinds(t, c.path);
        t.Fill();
        EXPECT_EQ(answers.lastShown().text, "Invalid path: " + c.shownAs);
        EXPECT_EQ(answers.lastShown().caption, "Error");
        EXPECT_EQ(answers.lastShown().icon, Icon::Stop);
        EXPECT_EQ(t.REPORTTREEQUEUE.size(), 6u);  // the root and the kinds
        // Nothing is made at a cut path either.
        EXPECT_FALSE(QFileInfo::exists(c.path.left(t.kFindPathWidth)) &&
                     c.path.size() > t.kFindPathWidth);
    }
}

// A collapsed kind is marked by a negative level, so refilling has to carry the sign over from the
// old entries to the new ones.
TEST_F(ReportTreeTest, CollapseAllAndRefillKeepEveryKindsState) {
    test::writeTemplate(file("order.rpt"), kVesk, QStringLiteral("Поручение"));
    test::writeTemplate(file("request.rpt"), kTreb, QStringLiteral("Требование"));
    ReportTree t;
    makeKinds(t, folder());
    t.Fill();
    t.CollapseAll();
    // Reads the queue afresh at each call, so the same lambda serves before and after every fill.
    auto levels = [&] {
        std::vector<int> l;
        for (const auto& e : t.REPORTTREEQUEUE)
            if (e.ICON == 2) l.push_back(e.LEVEL);
        return l;
    };
    // Only the two kinds that have templates turn negative; the three empty ones have nothing to
    // hide and stay at 1.
    const std::vector<int> collapsed{-1, -1, 1, 1, 1};
    EXPECT_EQ(levels(), collapsed);
    t.Fill();
    EXPECT_EQ(levels(), collapsed);
    // The user opens one kind again: the next fill keeps that too.
    t.REPORTTREEQUEUE[1].LEVEL = 1;
    // Index 1 is the first kind, right behind the root. Opening it by hand must survive the fill
    // while the second kind stays collapsed.
    t.Fill();
    EXPECT_EQ(levels(), (std::vector<int>{1, -1, 1, 1, 1}));
    t.ExpandAll();
    t.Fill();
    EXPECT_EQ(levels(), (std::vector<int>{1, 1, 1, 1, 1}));
}

// Each column is clicked twice in a fresh tree, first for the ascending order and then for the
// reverse.
TEST_F(ReportTreeTest, EveryColumnSortsBothWaysAndKindsStayTogether) {
    // Each column orders the three templates differently.
    test::writeTemplate(file("a.rpt"), kVesk, QStringLiteral("Альфа"), 60);
    test::writeTemplate(file("b.rpt"), kVesk, QStringLiteral("Гамма"));
    test::writeTemplate(file("c.rpt"), kVesk, QStringLiteral("Бета"), 20);
    // This template of the second kind has the first file name and the earliest date and time.
    // Sorting without regard to kinds would bring it to the front.
    test::writeTemplate(file("0.rpt"), kTreb, QStringLiteral("Ярлык"));
    // By date the order is b, a, c and by time of day c, a, b, so a column that mixed up the two
    // would be noticed.
    test::setChanged(file("a.rpt"), QDateTime(QDate(2024, 1, 2), QTime(10, 0)));
    test::setChanged(file("b.rpt"), QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    test::setChanged(file("c.rpt"), QDateTime(QDate(2024, 1, 3), QTime(8, 0)));
    test::setChanged(file("0.rpt"), QDateTime(QDate(2020, 1, 1), QTime(1, 0)));
    // The size case relies on the frames making a.rpt the largest and b.rpt the smallest, so this
    // is checked before any sorting.
    ASSERT_LT(QFileInfo(file("b.rpt")).size(), QFileInfo(file("c.rpt")).size());
    ASSERT_LT(QFileInfo(file("c.rpt")).size(), QFileInfo(file("a.rpt")).size());
    struct Case {
        int column;
        QStringList ascending;
    } cases[] = {
        {ReportTree::ReportColumn, {"a.rpt", "c.rpt", "b.rpt"}},
        {ReportTree::FileColumn, {"a.rpt", "b.rpt", "c.rpt"}},
        {ReportTree::DateColumn, {"b.rpt", "a.rpt", "c.rpt"}},
        {ReportTree::TimeColumn, {"c.rpt", "a.rpt", "b.rpt"}},
        {ReportTree::SizeColumn, {"b.rpt", "c.rpt", "a.rpt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        ReportTree t;
        makeKinds(t, folder());
        t.Fill();
        t.HeaderClick(c.column);  // a new column keeps the direction: ascending
        EXPECT_EQ(t.SORTORDER, c.column);
        EXPECT_EQ(filesOf(t, kVesk), c.ascending);
        t.HeaderClick(c.column);  // the same column again turns it round
        // No two of the three templates share a value in any column, so the descending order is
        // the exact reverse.
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(filesOf(t, kVesk), descending);
        // Whatever the column, the root, then each kind followed by its own.
        std::vector<int> fields;
        for (const auto& e : t.REPORTTREEQUEUE) fields.push_back(e.SORTFIELD);
        // The three templates of the first kind share the field 11, so this field keeps them below
        // their kind and the chosen column orders them among themselves.
        EXPECT_EQ(fields, (std::vector<int>{1, 10, 11, 11, 11, 20, 21, 30, 40, 50}));
    }
}

TEST_F(ReportTreeTest, DeleteAsksWithTheFileNameAndRemovesExactlyThatFile) {
    test::writeTemplate(file("a.rpt"), kVesk, QStringLiteral("Первый"));
    test::writeTemplate(file("b.rpt"), kVesk, QStringLiteral("Второй"));
    test::writeTemplate(file("c.rpt"), kTreb, QStringLiteral("Третий"));
    test::writeFile(file("notes.rpt"), "no template");
    ReportTree t;
    makeKinds(t, folder());
    t.Fill();
    const int b = positionOf(t, "b.rpt");
    // Root 1, kind 2, a.rpt 3, b.rpt 4. The steps below build on this position, so a different one
    // ends the test here.
    ASSERT_EQ(b, 4);
    Answers answers;
    {
        t.select(b);
        // Refusing comes first, and must leave both the file and the selection as they were for
        // the second attempt.
        answers.push(Button::No);
        t.DeleteSelected();
        EXPECT_TRUE(QFileInfo::exists(file("b.rpt")));
        EXPECT_EQ(t.selected(), b);
    }
    answers.push(Button::Yes);
    t.DeleteSelected();
    const Question& q = answers.lastShown();
    EXPECT_EQ(q.text, "Вы действительно хотите удалить файл b.rpt ?");
    EXPECT_EQ(q.caption, "Вы уверены?");
    EXPECT_EQ(q.icon, Icon::Question);
    EXPECT_EQ(q.buttons, Button::Yes | Button::No);
    EXPECT_EQ(q.defaultButton, Button::No);
    QStringList left = QDir(folder()).entryList({"*.rpt"}, QDir::Files, QDir::Name);
    // notes.rpt was never in the list, and it must still be in the folder after the deletion.
    EXPECT_EQ(left, QStringList({"a.rpt", "c.rpt", "notes.rpt"}));
    EXPECT_EQ(filesOf(t, kVesk), QStringList({"a.rpt"}));
    // With b.rpt gone the selection moves from 4 to 3, which is a.rpt.
    EXPECT_EQ(t.selected(), b - 1);  // the row above
    // Root and kind entries have no file: nothing is asked or removed.
    for (int p : {1, 2}) {
        t.select(p);
        t.DeleteSelected();
    }
    // The two questions are those answered No and Yes above; the root and the kind added none.
    EXPECT_EQ(answers.shown().size(), 2);
}

TEST_F(ReportTreeTest, SelectionMovesOverShownEntries) {
    test::writeTemplate(file("a.rpt"), kVesk, QStringLiteral("Первый"));
    test::writeTemplate(file("b.rpt"), kVesk, QStringLiteral("Второй"));
    test::writeTemplate(file("c.rpt"), kTreb, QStringLiteral("Третий"));
    ReportTree t;
    makeKinds(t, folder());
    t.Fill();  // 1 root, 2 kind, 3 a, 4 b, 5 kind, 6 c, 7..9 kinds
    // Each case names a start, a move and the position expected after it. At either end the
    // selection stays put, as from 1 backwards or 9 forwards. Moves on the same level cross kinds:
    // from b.rpt at 4 the next template is c.rpt at 6, past the kind at 5.
    struct Case {
        int from;
        void (ReportTree::*move)();
        int to;
    } cases[] = {
        {1, &ReportTree::SelectPrevious, 1},
        {3, &ReportTree::SelectPrevious, 2},
        {9, &ReportTree::SelectNext, 9},
        {4, &ReportTree::SelectNext, 5},
        {3, &ReportTree::SelectNextSameLevel, 4},
        {4, &ReportTree::SelectNextSameLevel, 6},
        {6, &ReportTree::SelectPreviousSameLevel, 4},
        {2, &ReportTree::SelectPreviousSameLevel, 2},
        {4, &ReportTree::SelectPreviousKind, 2},
        {4, &ReportTree::SelectNextKind, 5},
        {9, &ReportTree::SelectNextKind, 9},
    };
    for (const Case& c : cases) {
        t.select(c.from);
        (t.*c.move)();
        EXPECT_EQ(t.selected(), c.to) << "from " << c.from;
    }
    // Templates under a collapsed kind are passed over.
    t.CollapseAll();
    t.select(2);
    t.SelectNext();
    // The first kind at 2 hides entries 3 and 4, so the next one shown is the second kind at 5.
    EXPECT_EQ(t.selected(), 5);
}

}  // namespace
}  // namespace vesk
