/*
 * Builds small report templates in memory, inserts and deletes bands through the desk editor, and
 * checks what happens to the band list, the dictionary headings and the totals. An insertion
 * either takes place at once or waits for a click on a target band. A deletion may first ask a
 * question, whose answer has to be queued beforehand. Since band ids, parents, break levels and
 * total levels all depend on one another, most checks compare the whole list as short text. Some
 * templates are also saved and loaded again, to show that the file leads to the same headings.
 */
#include "reports/editing/band_editing.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "report_fixture.h"
#include "reports/editing/frame_editing.h"
#include "reports/file/template_file.h"
#include "reports/model/dictionary.h"
#include "support/answers.h"
#include "support/data_folder.h"

namespace vesk {
namespace {

using BT = BandType;

// A band in its place in the list. The parent is a band id, which counts from 1, so {BT::Detail,
// 2} belongs to the second band given; 0 means no parent.
struct BandSpec {
    BT type;
    int parent = 0;
    const char* expression = "";
};

class BandEditingTest : public test::ReportTest {
protected:
    // The base fixture is set up first, and only then is the formatter initialised.
    void SetUp() override {
        ReportTest::SetUp();
        f.ReportInit();
    }

    // The bands as given, their children flags and levels made consistent,
    // shown on the desk with the dictionary's headings and `totals` under them.
    void build(std::initializer_list<BandSpec> bands) {
        // The bands are taken in the order given and are not sorted, so the caller must list them
        // as a valid template would hold them.
        for (const BandSpec& s : bands) {
            ReportBand& b = f.AddBand(s.type);
            b.PARENTID = s.parent;
            b.BANDEXPRESSION = QString::fromUtf8(s.expression);
            b.RECTANGLE->WIDTH = f.PAPERWIDTH - f.LEFTINDENT - f.RIGHTINDENT;
            b.RECTANGLE->HEIGHT = 30;
        }
        // A second pass, because a parent can be looked up only once all the bands exist. The
        // flags matter later: a break that has a header or footer refuses to be deleted.
        for (const auto& b : f.BANDS)
            if (ReportBand* parent = f.BandById(b->PARENTID)) {
                if (b->BANDTYPE == std::uint8_t(BT::GroupHeader)) parent->CHILDHEADER = 1;
                if (b->BANDTYPE == std::uint8_t(BT::GroupFooter)) parent->CHILDFOOTER = 1;
            }
        // Break levels must be right before showDictionary adds the group headings, and the desk
        // editor comes last, when the template is complete.
        RenumberBands(f);
        ArrangeDesk(f);
        showDictionary(f);
        desk = std::make_unique<DeskEditor>(f);
    }
    // As the designer shows a template: the fixed headings, a heading per
    // break, then the loaded variables under them.
    static void showDictionary(ReportFormatter& f) {
        AddCalculatedFieldsBranch(f.LEVELQUEUE);
        for (const auto& b : f.BANDS)
            if (b->BANDTYPE == std::uint8_t(BT::GroupBreak)) AddGroupHeading(f, *b);
        // Comes after all the headings, since each variable is placed under one of them. Totals
        // must therefore be added before build() is called.
        PlaceVariables(f);
    }
    // Both numbers are break levels, with the detail bands one level below the innermost break. A
    // reset at 0 makes a grand total, a reset at a break's level a total of that group, and a
    // reset equal to the evaluation level at the detail a running total.
    void total(const char* name, int evaluateOn, int resetOn) {
        auto t = std::make_unique<ReportTotal>();
        t->FIELDNAME = QString::fromUtf8(name);
        t->FIELDTOTOTAL = QStringLiteral("VES:SUMMA");
        t->EVALUATEON = evaluateOn;
        t->RESETON = resetOn;
        f.AddUserVariable(std::move(t));
    }

    // "type:parent:level" of every band.
    static std::string bands(const ReportFormatter& f) {
        std::string s;
        for (const auto& b : f.BANDS) {
            // A band's id is its position counted from 1. Parents are stored as ids, so a gap
            // after an insertion or deletion would point children at the wrong band.
            EXPECT_EQ(b->BANDID, &b - f.BANDS.data() + 1);
            if (!s.empty()) s += ' ';
            s += std::to_string(b->BANDTYPE) + ':' + std::to_string(b->PARENTID) + ':' +
                 std::to_string(b->BREAKLEVEL);
        }
        return s;
    }
    // Every variable with the heading it sits under ("Итоги группы VES:DATE").
    static std::map<QString, QString> headings(const ReportFormatter& f) {
        // The queue is flat: a heading owns the variables that follow it, up to the next heading.
        // Names serve as map keys, so a test must give its totals different names.
        std::map<QString, QString> m;
        QString heading;
        for (const LevelEntry& e : f.LEVELQUEUE) {
            if (!e.USERVARIABLE)
                heading = (e.DISPLAY + u' ' + e.FIELDNAME).trimmed() + u'/' +
                          QString::number(std::abs(e.LEVEL));
            else
                m[e.FIELDNAME] = heading;
        }
        return m;
    }
    std::map<QString, int> evaluateOn() const {
        std::map<QString, int> m;
        for (ReportTotal* t : f.Variables()) m[t->FIELDNAME] = t->EVALUATEON;
        return m;
    }
    QStringList headingOrder() const {
        // Leaves out the fixed headings and the variables and keeps queue order, which shows the
        // inner break ahead of the outer one.
        QStringList order;
        for (const LevelEntry& e : f.LEVELQUEUE)
            if (!e.USERVARIABLE && e.DISPLAY == GroupTotalsHeading())
                order << e.FIELDNAME + u'/' + QString::number(std::abs(e.LEVEL));
        return order;
    }
    // A point on the title bar, so that the click falls on this band.
    static QPoint on(const ReportBand& b) { return b.TitleBar().center(); }
    // Inserts a type that needs a target: the first call only starts the pick and the click
    // completes it. The index counts from 0, unlike a parent id. A failed ASSERT leaves this
    // helper alone, and the test goes on.
    void pick(int type, int bandIndex) {
        ASSERT_EQ(InsertBand(*desk, type), InsertOutcome::Picking);
        ASSERT_EQ(PickClick(*desk, on(*f.BANDS[bandIndex])), InsertOutcome::Inserted);
    }
    void selectBand(int index) { desk->SelectBand(f.BANDS[index].get()); }

    // Saves and loads the template into a fresh formatter shown as the designer shows it.
    void roundTrip(ReportFormatter& loaded, const QString& name = QStringLiteral("bands.rpt")) {
        // Queued first, because SaveReportAs asks for the path while it runs.
        answers.pushPath(data.file(name));
        ASSERT_TRUE(SaveReportAs(f));
        loaded.ReportInit();
        loaded.FILENAME = data.file(name);
        ASSERT_TRUE(OpenReportFiles(loaded, storage::SharedReadOnly));
        ASSERT_TRUE(LoadReport(loaded));
        CloseReportFiles(loaded);
        // Loading is followed by the same display step that build() uses, so that the headings of
        // both formatters can be compared directly.
        showDictionary(loaded);
    }

    // Declared before the desk editor that works on it, so it is destroyed after the editor.
    ReportFormatter f;
    std::unique_ptr<DeskEditor> desk;
    test::Answers answers;
    test::DataFolder data;
};

struct InsertCase {
    const char* what;
    std::vector<BandSpec> start;
    int type;
    int target;  // index of the band clicked, -1 none
    // Each band as type:parent:level, the form that bands() writes.
    std::string expected;
};

TEST_F(BandEditingTest, InsertionPlacesAndNumbersBands) {
    // In the case of a break on a detail run, the click is on the second detail but the break
    // lands before the first. It becomes band 2, so the first detail reads 5:2:2, while the second
    // keeps parent 0 and still moves to level 2. In the nesting case the new break is the outer
    // one: the clicked break becomes band 3 with parent 2, and its header, detail and footer
    // follow it from parent 2 to 3.
    const InsertCase cases[] = {
        {"a report header after the page header",
         {{BT::PageHeader}, {BT::Detail}},
         2,
         -1,
         "1:0:0 2:0:0 5:0:1"},
        {"a report footer before the page footer",
         {{BT::Detail}, {BT::PageFooter}},
         7,
         -1,
         "5:0:1 7:0:0 8:0:0"},
        {"a detail band after the last one",
         {{BT::PageHeader}, {BT::Detail}, {BT::Detail}, {BT::ReportFooter}},
         5,
         -1,
         "1:0:0 5:0:1 5:0:1 5:0:1 7:0:0"},
        {"the first detail band after the headers",
         {{BT::PageHeader}, {BT::ReportHeader}, {BT::ReportFooter}},
         5,
         -1,
         "1:0:0 2:0:0 5:0:1 7:0:0"},
        {"a break on the second band of a detail run goes before the first",
         {{BT::PageHeader}, {BT::Detail}, {BT::Detail}, {BT::ReportFooter}},
         3,
         2,
         "1:0:0 3:0:1 5:2:2 5:0:2 7:0:0"},
        {"a break on a break nests it",
         {{BT::PageHeader},
          {BT::GroupBreak, 0, "VES:DATE"},
          {BT::GroupHeader, 2},
          {BT::Detail, 2},
          {BT::GroupFooter, 2},
          {BT::ReportFooter}},
         3,
         1,
         "1:0:0 3:0:1 3:2:2 4:3:2 5:3:3 6:3:2 7:0:0"},
        {"an inner footer goes before the outer one",
         {{BT::GroupBreak},
          {BT::GroupBreak, 1},
          {BT::Detail, 2},
          {BT::GroupFooter, 1},
          {BT::ReportFooter},
          {BT::PageFooter}},
         6,
         1,
         "3:0:1 3:1:2 5:2:3 6:2:2 6:1:1 7:0:0 8:0:0"},
        {"a header right after its break",
         {{BT::GroupBreak}, {BT::Detail, 1}},
         4,
         0,
         "3:0:1 4:1:1 5:1:2"},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.what);
        f.ClearTemplate();
        // Emptied by hand, since build() adds the fixed headings to the queue again for each case.
        f.LEVELQUEUE.clear();
        build({});
        for (const BandSpec& s : c.start) {
            ReportBand& b = f.AddBand(s.type);
            b.PARENTID = s.parent;
            b.RECTANGLE->WIDTH = 300;
            b.RECTANGLE->HEIGHT = 30;
        }
        // A header sets its parent's CHILDHEADER and a footer CHILDFOOTER. A detail band also
        // reaches the second flag but adds 0 to it, so it leaves no mark.
        for (const auto& b : f.BANDS)
            if (ReportBand* parent = f.BandById(b->PARENTID))
                (b->BANDTYPE == 4 ? parent->CHILDHEADER : parent->CHILDFOOTER) |=
                    b->BANDTYPE == 4 || b->BANDTYPE == 6;
        RenumberBands(f);
        ArrangeDesk(f);
        // Reset so that the check for 1 below can only be met by the insertion itself.
        f.MODIFIEDFLAG = 0;
        if (c.target < 0)
            EXPECT_EQ(InsertBand(*desk, c.type), InsertOutcome::Inserted);
        else
            pick(c.type, c.target);
        EXPECT_EQ(bands(f), c.expected);
        // The new band is selected, 48 high, across the printable width.
        ASSERT_EQ(desk->state(), Selection::Band);
        const ReportBand& added = *desk->currentBand();
        EXPECT_EQ(added.BANDTYPE, c.type);
        if (added.HasArea()) {
            EXPECT_EQ(added.RECTANGLE->HEIGHT, 48);
        }
        EXPECT_EQ(added.RECTANGLE->WIDTH, f.PAPERWIDTH - f.LEFTINDENT - f.RIGHTINDENT);
        EXPECT_EQ(added.WITHNEXT, c.type == 4 ? 1 : 0);
        EXPECT_EQ(added.WITHPRIOR, c.type == 6 || c.type == 7 ? 1 : 0);
        EXPECT_EQ(f.MODIFIEDFLAG, 1);
        // The bands stack one below the other.
        for (std::size_t i = 1; i < f.BANDS.size(); ++i)
            EXPECT_EQ(f.BANDS[i]->STARTPOSITION,
                      f.BANDS[i - 1]->STARTPOSITION + f.BANDS[i - 1]->RECTANGLE->HEIGHT + 8);
    }
}

TEST_F(BandEditingTest, NewBandItemsFollowTheBands) {
    build({{BT::PageHeader}, {BT::Detail}});
    SetNewBandItems(f);
    // Entry n stands for band type n + 1. The page header is off because there is one already, and
    // the group header and footer are off because there is no break to attach them to.
    EXPECT_EQ(f.NEWBANDENABLE, (std::array<std::uint8_t, 8>{0, 1, 1, 0, 1, 0, 1, 1}));
    pick(3, 1);
    // The new break took index 1 and pushed the detail down; it can now take a header and a
    // footer.
    EXPECT_EQ(f.NEWBANDENABLE, (std::array<std::uint8_t, 8>{0, 1, 1, 1, 1, 1, 1, 1}));
    pick(4, 1);
    // The only break has its header now, so no target is left and the insertion is refused before
    // any pick starts.
    EXPECT_EQ(f.NEWBANDENABLE[3], 0);
    EXPECT_EQ(InsertBand(*desk, 4), InsertOutcome::Refused);

    // No more than the template can hold.
    while (f.BANDS.size() < std::size_t(kMaxBands)) f.AddBand(BT::Detail);
    // AddBand bypasses the insertion and its updates, so the numbering and the menu items are
    // brought up to date by hand.
    RenumberBands(f);
    SetNewBandItems(f);
    EXPECT_EQ(f.NEWBANDENABLE, (std::array<std::uint8_t, 8>{}));
    // A detail band is normally always allowed, so the refusal comes from the limit alone.
    EXPECT_EQ(InsertBand(*desk, 5), InsertOutcome::Refused);
    EXPECT_EQ(f.BANDS.size(), std::size_t(kMaxBands));
}

TEST_F(BandEditingTest, PickingATarget) {
    build({{BT::PageHeader},
           {BT::GroupBreak},
           {BT::GroupHeader, 2},
           {BT::GroupBreak, 2},
           {BT::Detail, 4}});
    // The outer break has its header, but the inner one at index 3 does not, so a pick can still
    // start.
    ASSERT_EQ(InsertBand(*desk, 4), InsertOutcome::Picking);
    EXPECT_EQ(f.FINDTARGETMODE, 4);
    EXPECT_EQ(desk->state(), Selection::Nothing);
    // The break already has its header: nothing offers itself.
    EXPECT_EQ(TargetAt(f, on(*f.BANDS[1])), nullptr);
    // The message appears inside PickClick, so its answer has to be waiting.
    answers.push(Button::OK);
    EXPECT_EQ(PickClick(*desk, on(*f.BANDS[1])), InsertOutcome::WrongTarget);
    EXPECT_EQ(answers.lastShown().text,
              "\"Шапка группы\" группу можно привязать только к группе типа \"Группа "
              "сортировки\"");
    EXPECT_EQ(answers.lastShown().caption, "Укажите подходящую группу");
    EXPECT_EQ(answers.lastShown().icon, Icon::Stop);
    // A wrong click does not end the pick: the mode still holds the type being placed, and goes to
    // 0 only when the pick is given up.
    EXPECT_EQ(f.FINDTARGETMODE, 4);
    // Esc gives up the pick.
    CancelPick(*desk);
    EXPECT_EQ(f.FINDTARGETMODE, 0);
    EXPECT_EQ(f.BANDS.size(), 5u);
    EXPECT_EQ(InsertBand(*desk, 4), InsertOutcome::Picking);
    EXPECT_EQ(TargetAt(f, on(*f.BANDS[3])), f.BANDS[3].get());
    CancelPick(*desk);

    ASSERT_EQ(InsertBand(*desk, 3), InsertOutcome::Picking);
    // A sort break accepts a detail band or another break, even one that already has a header.
    EXPECT_EQ(TargetAt(f, on(*f.BANDS[4])), f.BANDS[4].get());
    EXPECT_EQ(TargetAt(f, on(*f.BANDS[1])), f.BANDS[1].get());
    answers.push(Button::OK);
    EXPECT_EQ(PickClick(*desk, on(*f.BANDS[0])), InsertOutcome::WrongTarget);
    EXPECT_EQ(answers.lastShown().text,
              "\"Группа сортировки\" группу можно привязать только к группе типа \"Группа "
              "сортировки\" или \"Тело отчета\"");
    CancelPick(*desk);
}

// Before the insertion the break is level 1 and the detail level 2, so DaySum is taken at 2 and
// reset at 1, while Running is taken and reset at the detail. A group heading stands two deeper
// than its break's level, hence VES:DATE/3.
TEST_F(BandEditingTest, ABreakOnABreakShiftsTheDictionary) {
    total("DaySum", 2, 1);
    total("Running", 2, 2);
    build({{BT::GroupBreak, 0, "VES:DATE"}, {BT::Detail, 1}});
    EXPECT_EQ(headingOrder(), QStringList{"VES:DATE/3"});
    pick(3, 0);
    // A new break has no expression yet. Once it is set, GroupBreakChanged has to be called to
    // bring the heading into line.
    f.BANDS[0]->BANDEXPRESSION = QStringLiteral("VES:ORG");
    GroupBreakChanged(f, *f.BANDS[0]);
    // Inner break first; the old break's heading went one level deeper.
    EXPECT_EQ(headingOrder(), (QStringList{"VES:DATE/4", "VES:ORG/3"}));
    // The detail moved from level 2 to 3, and both totals must move with it or they would be taken
    // at the break instead.
    EXPECT_EQ(evaluateOn(), (std::map<QString, int>{{"DaySum", 3}, {"Running", 3}}));

    ReportFormatter loaded;
    roundTrip(loaded);
    EXPECT_EQ(headings(loaded), headings(f));
    // DaySum stays with VES:DATE although that break is now level 2; it must not slip to the new
    // outer break that took over level 1.
    EXPECT_EQ(headings(f)["DaySum"], "Итоги группы VES:DATE/4");
    EXPECT_EQ(headings(f)["Running"], "Накопительные итоги/1");
}

TEST_F(BandEditingTest, DeletingABreak) {
    // Starts both halves of the test from the same template: the outer break at level 1, the inner
    // one at 2 and the detail at 3. The totals go in before build() so that they are placed under
    // the headings.
    const auto prepare = [&] {
        f.ClearTemplate();
        f.LEVELQUEUE.clear();
        total("DaySum", 3, 1);  // under the outer break
        total("NumSum", 3, 2);  // under the inner break
        total("AtDay", 1, 0);   // a grand total taken at the outer break
        total("Grand", 3, 0);
        total("Running", 3, 3);  // accumulating
        build({{BT::PageHeader},
               {BT::GroupBreak, 0, "VES:DATE"},
               {BT::GroupBreak, 2, "VES:NUM"},
               {BT::Detail, 3},
               {BT::ReportFooter}});
    };

    // Cancelled: nothing changes.
    prepare();
    const auto before = headings(f);
    selectBand(1);
    // The question names only the total reset at this break. Cancelling must leave bands, headings
    // and selection as they were, which lets the second attempt go on without selecting again.
    answers.push(Button::Cancel);
    EXPECT_FALSE(DeleteBand(*desk));
    EXPECT_EQ(answers.lastShown().text,
              "\"Группа сортировки\"(VES:DATE) - На эту секцию ссылается накопительный итог: "
              "DaySum . Вы хотите удалить секцию вместе с итогами?");
    EXPECT_EQ(answers.lastShown().caption, "Подтвердите удаление");
    EXPECT_EQ(answers.lastShown().buttons, Button::Yes | Button::Cancel);
    EXPECT_EQ(f.BANDS.size(), 5u);
    EXPECT_EQ(headings(f), before);
    EXPECT_EQ(desk->currentBand(), f.BANDS[1].get());

    // The outer break goes with its totals and the one evaluated at it; the
    // inner break and its heading move up a level.
    answers.push(Button::Yes);
    EXPECT_TRUE(DeleteBand(*desk));
    EXPECT_EQ(bands(f), "1:0:0 3:0:1 5:2:2 7:0:0");
    EXPECT_EQ(headingOrder(), QStringList{"VES:NUM/3"});
    // DaySum was reset at the deleted level and AtDay was taken there, so both are gone. The
    // detail rose from level 3 to 2, and the three totals taken there follow it.
    EXPECT_EQ(evaluateOn(), (std::map<QString, int>{{"NumSum", 2}, {"Grand", 2}, {"Running", 2}}));
    EXPECT_EQ(headings(f)["NumSum"], "Итоги группы VES:NUM/3");
    EXPECT_EQ(desk->state(), Selection::Nothing);
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
    ReportFormatter loaded;
    roundTrip(loaded);
    EXPECT_EQ(headings(loaded), headings(f));

    // The inner break: only its own total is asked about and goes.
    prepare();
    selectBand(2);
    answers.push(Button::Yes);
    EXPECT_TRUE(DeleteBand(*desk));
    EXPECT_TRUE(answers.lastShown().text.contains("(VES:NUM)"));
    EXPECT_TRUE(answers.lastShown().text.contains("NumSum"));
    EXPECT_EQ(bands(f), "1:0:0 3:0:1 5:2:2 7:0:0");
    // AtDay keeps level 1 because the outer break lies above the deleted one. Only levels below
    // the deletion move, so the other three go from 3 to 2.
    EXPECT_EQ(evaluateOn(),
              (std::map<QString, int>{{"DaySum", 2}, {"AtDay", 1}, {"Grand", 2}, {"Running", 2}}));
    ReportFormatter again;
    // A name of its own keeps this template apart from the file written in the first half.
    roundTrip(again, QStringLiteral("inner.rpt"));
    EXPECT_EQ(headings(again), headings(f));
    EXPECT_EQ(headings(f)["AtDay"], "Итоги общие/2");
}

TEST_F(BandEditingTest, DeletingABreakWithoutTotalsAsksNothing) {
    build({{BT::GroupBreak, 0, "VES:DATE"}, {BT::GroupBreak, 1, "VES:NUM"}, {BT::Detail, 2}});
    selectBand(0);
    EXPECT_TRUE(DeleteBand(*desk));
    // With no total depending on the break, no answer is queued and no question may appear. The
    // inner break loses its parent and moves up to level 1, and the detail follows it from parent
    // 2 to 1.
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_EQ(bands(f), "3:0:1 5:1:2");
    EXPECT_EQ(headingOrder(), QStringList{"VES:NUM/3"});
}

TEST_F(BandEditingTest, ABreakWithAHeaderOrFooterIsKept) {
    // The footer is a child section of the break and blocks its deletion; the detail is a child
    // too but does not.
    build({{BT::GroupBreak}, {BT::Detail, 1}, {BT::GroupFooter, 1}});
    selectBand(0);
    answers.push(Button::OK);
    EXPECT_FALSE(DeleteBand(*desk));
    EXPECT_EQ(answers.lastShown().text,
              "\"Группа сортировки\" может быть удалена только после удаления дочерних секций: "
              "\"Шапка группы\" и/или \"Итоги группы\".");
    EXPECT_EQ(answers.lastShown().caption, "Стоп");
    EXPECT_EQ(f.BANDS.size(), 3u);

    // Without the footer the break may go; its frames went with the footer.
    f.AddFrame(*f.BANDS[2]);
    selectBand(2);
    EXPECT_TRUE(DeleteBand(*desk));
    // Deleting the footer must also clear the flag on its break, otherwise the deletion of the
    // break that follows would still be refused.
    EXPECT_EQ(f.BANDS[0]->CHILDFOOTER, 0);
    EXPECT_TRUE(f.OBJECTS.empty());
    selectBand(0);
    EXPECT_TRUE(DeleteBand(*desk));
    // The detail outlives its break: it loses its parent and returns to level 1.
    EXPECT_EQ(bands(f), "5:0:1");
    // The only detail band is not deleted.
    selectBand(0);
    EXPECT_FALSE(DeleteBand(*desk));
    EXPECT_EQ(f.BANDS.size(), 1u);
}

}  // namespace
}  // namespace vesk
