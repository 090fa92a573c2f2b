// The list control and its model as the user sees them: a page that tells
// its views only what changed, column groups under one header, a column in
// its own colour, rows of two lines, one new selection per click.
#include "browse/list_view.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QVBoxLayout>

#include "browse/list_model.h"
#include "browse/list_window.h"
#include "browse/page_queue.h"
#include "browse/procedure_support.h"
#include "browse_support.h"
#include "data/tables.h"
#include "platform/fiber/scheduler.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

// What a model told its views, in the order told.
struct Told {
    // The handlers keep a pointer to this object while the model is the context of the
    // connections, so it must not be copied or moved, nor destroyed while the model can still
    // change. The test declares it after the model and keeps it in place.
    explicit Told(ListModel& m) {
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, &m,
                         [this](const QModelIndex&, int a, int b) { add("inserted", a, b); });
        QObject::connect(&m, &QAbstractItemModel::rowsRemoved, &m,
                         [this](const QModelIndex&, int a, int b) { add("removed", a, b); });
        // Only the rows are recorded; which columns changed is left out of the comparison.
        QObject::connect(&m, &QAbstractItemModel::dataChanged, &m,
                         [this](const QModelIndex& a, const QModelIndex& b) {
                             add("changed", a.row(), b.row());
                         });
        QObject::connect(&m, &QAbstractItemModel::modelReset, &m, [this] { add("reset", 0, 0); });
    }
    void add(const char* what, int a, int b) {
        said << QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(a).arg(b);
    }
    // Empties the record as it hands it over, so each step sees only the signals it caused itself.
    QStringList take() { return std::exchange(said, {}); }
    QStringList said;
};

PageRow row(const QString& first, const QString& second = QString()) {
    PageRow r;
    r.texts = {first, second};
    return r;
}

// The page is altered first and the model told afterwards with pageChanged, which compares the
// page with what the views were last shown and sends the fewest signals. The steps build on each
// other, so their order matters.
TEST(ListModel, TellsItsViewsOnlyWhatChangedOnThePage) {
    PageQueue page;
    ListModel model(page);
    model.setColumns(ColumnLooks::fromFormat(
        ListFormat(QStringLiteral("100L(2)|M~Валюта~@s50@80R(2)|M~Целые~@s20@"))));
    Told told(model);
    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList said;
    } steps[] = {
        {"a first page",
         [&] {
             // Three rows appended before a single pageChanged are told as one insertion.
             for (const char* n : {"A", "B", "C"}) page.append(row(n));
         },
         {"inserted 0-2"}},
        {"a redisplay", [] {}, {}},
        {"one row re-read with a new text", [&] { page.row(2).texts[1] = "b"; }, {"changed 1-1"}},
        {"a row scrolled in at the bottom",
         [&] {
             // The count stays at three, so nothing is inserted or removed. Rows are compared by
             // position: A, B, C became B, C, D, and all three positions differ.
             page.dropTop();
             page.append(row("D"));
         },
         {"changed 0-2"}},
        {"a shorter page", [&] { page.dropBottom(); }, {"removed 2-2"}},
        {"an empty page", [&] { page.clear(); }, {"removed 0-1"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // Signals number rows from 0 while the page counts from 1, which is why a change to
        // page.row(2) is told as "changed 1-1".
        model.pageChanged();
        EXPECT_EQ(told.take(), s.said);
        ASSERT_EQ(model.rowCount(), page.count());
        for (int r = 0; r < page.count(); ++r)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(model.index(r, c).data().toString(), page.row(r + 1).texts[c]);
    }

    // Until the list says its page is done, views see the page as it was.
    page.append(row("E", "e"));
    // The page already holds a row, but the model still answers from what it took over at the last
    // pageChanged. Otherwise a view repainting in the middle of a fill would meet rows it was
    // never told about.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.index(0, 0).data(), QVariant());
    model.pageChanged();
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("e"));
    // What the format says of a column reaches the view.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Целые"));
    // The R after the width 80 in the format becomes right alignment; the vertical centring is
    // added by the model.
    EXPECT_EQ(Qt::Alignment(model.index(0, 1).data(Qt::TextAlignmentRole).toInt()),
              Qt::AlignRight | Qt::AlignVCenter);
}

// Serves both as the window's name, by which the tests find it, and as the section where the list
// keeps its layout.
const QString kWindow = QStringLiteral("test:org");
// The organization directory's format: one group of four columns.
const QString kDirectoryFormat = QStringLiteral(
    "[80L(2)|M*I~Организация~S(100)@s200@/83L(2)|_M~Адрес~@s100@74L(2)|_M~ИНН~@s20@"
    "810L(2)|_M~Расчетный счет~@s20@]|M~Атрибуты организации~");
// The selectors' format head: a fixed column, then another.
const QString kFixedFormat =
    QStringLiteral("150L(2)|F~Организация~L(0)@s100@87L(2)|~ИНН~L(0)@s20@");
const QColor kTeal(0, 128, 128);

// Carries the settings of a test into the procedure and the count of selections back out of it.
struct DirectoryRun {
    QString format = kDirectoryFormat;
    bool twoLines = false;
    int selections = 0;  // new-selection events of the list the procedure took
};

// DirectoryList takes no arguments and reaches its settings through this pointer. It has to be set
// before the thread starts and stay valid until the procedure ends, since every new selection
// writes through it.
DirectoryRun* run = nullptr;

void buildDirectory(QWidget* w) {
    auto* layout = new QVBoxLayout(w);
    auto* table = new ListView(w);
    table->setObjectName(QStringLiteral("list"));
    // A fixed size makes the number of rows on a page predictable: room for six rows of the
    // default height, a header of two lines and the frame. The width of 420 is less than the
    // directory's columns need, which the group header test relies on.
    table->setFixedSize(420, table->verticalHeader()->defaultSectionSize() * 6 +
                                 2 * table->horizontalHeader()->sizeHint().height() +
                                 2 * table->frameWidth());
    layout->addWidget(table);
}

void DirectoryList() {
    BrowseView view(ORGANIZ);
    BrowseList list(view);
    TakenTables tables{&ORGANIZ};
    QStringList fields = {QStringLiteral("ORG:NAME"), QStringLiteral("ORG:ADRESS"),
                          QStringLiteral("ORG:INN"), QStringLiteral("ORG:R_C")};
    // The fields are cut to the number of columns in the format: the directory format takes all
    // four, the fixed one only the first two.
    list.setColumns(run->format, fields.mid(0, ListFormat(run->format).columnCount()));
    ListTab byName;
    byName.key = QStringLiteral("ORG:BY_NAME");
    list.addTab(byName);
    list.setLayoutSection(kWindow);
    Window w(buildDirectory, kWindow);
    ListWindow lw(w, list, {});
    lw.open();
    lw.model().setForeground(0, kTeal);
    lw.setTwoLineRows(run->twoLines);
    for (const Event& e : w.events()) {
        // Counted from the window's own event queue, before the list handles the event, so a click
        // reported twice gives 2.
        if (e.is(Event::NewSelection, QStringLiteral("list"))) ++run->selections;
        lw.handle(e);
    }
    lw.close();
    tables.release();
}

// Runs the directory procedure on a thread of its own while the test acts as the user, through the
// window and its controls.
class ListViewTest : public ::testing::Test {
protected:
    // Eight organizations are more than the six rows the control has room for, so the page is full
    // in both row heights.
    ListViewTest() {
        for (quint32 id = 1; id <= 8; ++id)
            addOrganization(id, QStringLiteral("Организация %1").arg(id));
    }
    ~ListViewTest() override {
        // A test that stops early leaves its procedure running. It is closed and run to its end
        // first, because it still uses run_ and the tables, which go away with the fixture.
        if (thread_ && threadAlive(thread_)) {
            closeWindow(findWindow(kWindow));
            runUntil([&] { return !threadAlive(thread_); });
        }
        run = nullptr;
    }
    void start() {
        run = &run_;
        thread_ = runOnNewThread(DirectoryList);
        // A failed ASSERT leaves only start(), not the test that called it, so some tests check
        // list() for null themselves before using it.
        ASSERT_NE(findWindow(kWindow), nullptr);
        runUntilIdle();
    }
    ListView* list() const { return qobject_cast<ListView*>(findControl(QStringLiteral("list"))); }
    // The share of the cell's pixels that are of `colour`'s hue, roughly.
    static bool drawnIn(const QImage& image, const QRect& cell, const QColor& colour) {
        // Returns at the first pixel whose red, green and blue each lie within 40 of the wanted
        // colour. For teal (0, 128, 128) a smoothed edge of (20, 150, 110) counts, while black or
        // white does not.
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (std::abs(p.red() - colour.red()) < 40 &&
                    std::abs(p.green() - colour.green()) < 40 &&
                    std::abs(p.blue() - colour.blue()) < 40)
                    return true;
            }
        return false;
    }

    BrowseData data;
    Answers nothingAsked;
    DirectoryRun run_;
    int thread_ = 0;
};

TEST_F(ListViewTest, AColumnGroupHasOneHeaderOverItsColumns) {
    start();
    ListView* t = list();
    ASSERT_NE(t, nullptr);
    auto* header = qobject_cast<GroupHeaderView*>(t->horizontalHeader());
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->hasGroups());
    // Asked of column 2, not the first, since every column of a group has to answer with the
    // group's header.
    EXPECT_EQ(t->model()->headerData(2, Qt::Horizontal, ListModel::GroupHeaderRole).toString(),
              QStringLiteral("Атрибуты организации"));
    // Two lines: the group's band above the columns' own headers.
    EXPECT_GE(header->height(), 2 * header->fontMetrics().height());
    // The expected band runs from the left edge of column 0 to the right edge of column 3 and
    // takes the upper half of the header. Each column of the group must report this same
    // rectangle.
    const QRect band(
        t->columnViewportPosition(0), 0,
        t->columnViewportPosition(3) + t->columnWidth(3) - t->columnViewportPosition(0),
        header->height() / 2);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(header->groupRect(c), band) << c;
    // Its header is drawn where it can be read, though the group is wider
    // than the list.
    ASSERT_GT(band.width(), header->width());
    const QImage drawn = header->grab().toImage();
    // The grabbed image is in device pixels and the loop counts in widget units, so on a scaled
    // display each coordinate has to be multiplied.
    const qreal scale = drawn.devicePixelRatio();
    int dark = 0;
    // Scans only the visible width, where a title centred over the whole group could be missed.
    // The margin of 3 keeps border lines out of the count, so the dark pixels left are those of
    // the text.
    for (int y = 3; y < band.height() - 3; ++y)
        for (int x = 3; x < header->width() - 3; ++x) {
            const QColor p = drawn.pixelColor(int(x * scale), int(y * scale));
            if (p.red() < 90 && p.green() < 90 && p.blue() < 90) ++dark;
        }
    EXPECT_GT(dark, 20);

    // Hiding a column of the group narrows the band to what is left.
    click(QStringLiteral("list"), Qt::RightButton);
    // The menu item carries the column's index from 0, so this hides the last column of the group
    // and the band has to end at column 2.
    choose(QStringLiteral("column:3"));
    EXPECT_TRUE(t->isColumnHidden(3));
    EXPECT_EQ(header->groupRect(0).width(),
              t->columnViewportPosition(2) + t->columnWidth(2) - t->columnViewportPosition(0));
}

TEST_F(ListViewTest, AColumnShowsInItsOwnColourAndTheOthersInTheListsOwn) {
    start();
    ListView* t = list();
    ASSERT_NE(t, nullptr);
    // The checks read row 1, because row 0 is selected and would be drawn in the selection's
    // colours.
    ASSERT_GE(t->model()->rowCount(), 2);
    EXPECT_EQ(t->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), kTeal);
    // An invalid value leaves the choice of colour to the view, so column 2 is drawn in the list's
    // own.
    EXPECT_FALSE(t->model()->index(1, 2).data(Qt::ForegroundRole).isValid());
    EXPECT_TRUE(t->model()->index(1, 1).data(Qt::FontRole).value<QFont>().underline());

    // As drawn: the second row (not the selected one) in its columns' colours.
    const QImage image = t->viewport()->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    auto cell = [&](int column) {
        const QRect r = t->visualRect(t->model()->index(1, column));
        // Scaled to device pixels and clipped to the image, since a column may reach past the
        // visible width and pixels outside the image cannot be read.
        return QRect(r.topLeft() * scale, r.size() * scale).intersected(image.rect());
    };
    EXPECT_TRUE(drawnIn(image, cell(0), kTeal));
    EXPECT_FALSE(drawnIn(image, cell(2), kTeal));
}

TEST_F(ListViewTest, TwoLineRowsHoldHalfAsManyRows) {
    start();
    // Both measures are taken before the window closes, because the control and its model go with
    // it.
    const int oneLine = list()->model()->rowCount();
    const int lineHeight = list()->rowHeight(0);
    closeWindow(findWindow(kWindow));
    // The second run uses the same window name and the same run_, so the first has to be over
    // before twoLines is changed.
    ASSERT_TRUE(runUntil([&] { return !threadAlive(thread_); }));

    run_.twoLines = true;
    thread_ = runOnNewThread(DirectoryList);
    ListView* t = list();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowHeight(0), 2 * lineHeight);
    // The division drops a remainder: room for seven single lines would give three double rows.
    EXPECT_EQ(t->model()->rowCount(), oneLine / 2);
    // The name on the first line, the rest of the row on the second.
    auto vertical = [&](int column) {
        // The mask removes the horizontal part, so only the line on which the column stands is
        // compared.
        return Qt::Alignment(t->model()->index(0, column).data(Qt::TextAlignmentRole).toInt()) &
               Qt::AlignVertical_Mask;
    };
    EXPECT_EQ(vertical(0), Qt::AlignTop);
    EXPECT_EQ(vertical(1), Qt::AlignBottom);
}

// With a fixed column the control shows a second view beside the main one, and a click could be
// reported by both. The plain directory format is run first for comparison.
TEST_F(ListViewTest, AClickOnARowIsOneNewSelection) {
    for (const QString& format : {kDirectoryFormat, kFixedFormat}) {
        SCOPED_TRACE(format.toStdString());
        run_.format = format;
        start();
        ASSERT_EQ(list()->fixedView() != nullptr, format == kFixedFormat);
        // Reset after start(), so a selection made while the list was opening is not counted with
        // the click.
        run_.selections = 0;
        selectRow(QStringLiteral("list"), 3);
        EXPECT_EQ(run_.selections, 1);
        EXPECT_EQ(findWindow(kWindow)->selectedRow(QStringLiteral("list")), 3);
        closeWindow(findWindow(kWindow));
        ASSERT_TRUE(runUntil([&] { return !threadAlive(thread_); }));
    }
}

}  // namespace
}  // namespace vesk::test
