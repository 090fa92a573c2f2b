/*
 * Checks how a dictionary name is put into a text, how calculated variables are copied, cut,
 * pasted and deleted, and how the window that offers the names behaves. The table cases call
 * InsertName alone, while the others work on the template rows in f.LEVELQUEUE. There row() gives
 * a position counted from 1, or 0 when the name is absent. The rules change that same queue, so
 * their effects are read back through row(), isBound() and boundValue(). The window tests start
 * NameSearch on a new thread and drive it from outside, so the locals it writes to must outlive
 * it.
 */
#include "designer/name_search.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "designer/name_insertion.h"
#include "designer_fixture.h"
#include "platform/expr/binding.h"
#include "platform/ini/ini.h"
#include "platform/ui/window.h"
#include "reports/model/dictionary.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

// The arguments for InsertName, then what it should return and leave behind. cursor and
// selectionEnd count the characters before them: 2 in "=ab" lies between a and b, and equal values
// mean that nothing is selected.
struct Insertion {
    // Becomes part of the gtest name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    QString target;
    int cursor;
    int selectionEnd;
    bool formula;
    bool inserted;
    QString result;
    int cursorAfter;
};

class NameInsertion : public ::testing::TestWithParam<Insertion> {};

TEST_P(NameInsertion, FollowsTheSpacingRules) {
    const Insertion& c = GetParam();
    // Worked on as copies, because InsertName changes both the text and the cursor while the
    // parameter is const.
    QString target = c.target;
    int cursor = c.cursor;
    EXPECT_EQ(InsertName(target, cursor, c.selectionEnd, QStringLiteral("VES:NOM"), c.formula),
              c.inserted);
    EXPECT_EQ(target, c.result);
    if (c.inserted) {
        EXPECT_EQ(cursor, c.cursorAfter);
    }
}

// In BetweenLetters the cursor ends at 10: 3 characters of "=a " and 7 of the name, which leaves
// it before the blank that parts the name from b. AfterBlank reaches the same text with one blank
// fewer to add. Position 0 of a formula is refused because the name would stand before the = sign;
// plain text accepts it.
INSTANTIATE_TEST_SUITE_P(
    Table, NameInsertion,
    ::testing::Values(Insertion{"EmptyFormula", "", 0, 0, true, true, "=VES:NOM ", 9},
                      Insertion{"EmptyPlain", "", 0, 0, false, true, "VES:NOM", 7},
                      Insertion{"BetweenLetters", "=ab", 2, 2, true, true, "=a VES:NOM b", 10},
                      Insertion{"AfterBlank", "=a b", 3, 3, true, true, "=a VES:NOM b", 10},
                      Insertion{"AtTheEnd", "=a", 2, 2, true, true, "=a VES:NOM", 10},
                      Insertion{"ReplacesTheSelection", "=a + old", 5, 8, true, true,
                                "=a + VES:NOM", 12},
                      Insertion{"FormulaBeforeItsSign", "=a", 0, 0, true, false, "=a", 0},
                      Insertion{"PlainTextAtTheStart", "ab", 0, 0, false, true, "VES:NOM ab", 7}),
    [](const auto& info) { return std::string(info.param.name); });

class NameSearchTest : public test::BoundTemplateTest {};

TEST_F(NameSearchTest, CopyPasteAndDeleteOneOfTwoKeepsTheOtherBound) {
    std::int32_t modified = 0;
    NameSearchRules rules(f.LEVELQUEUE, row("Total1"), false);
    // Has to be asked before copy(), which is what turns Paste on.
    EXPECT_FALSE(rules.enabled(NameSearchRules::Paste));
    ASSERT_TRUE(rules.copy());
    EXPECT_TRUE(rules.enabled(NameSearchRules::Paste));
    // The selected row decides where the copy lands. After paste() the copy itself is selected,
    // which is why selectedEntry() returns it.
    rules.select(row(PageTotalsHeading()));
    ASSERT_TRUE(rules.paste(modified));
    EXPECT_EQ(modified, 1);
    const LevelEntry* pasted = rules.place().selectedEntry();
    ASSERT_NE(pasted, nullptr);
    // Total1 is still in the queue, so the copy needs a name of its own and gets the suffix _1.
    EXPECT_EQ(pasted->FIELDNAME, "Total1_1");
    EXPECT_EQ(pasted->USERVARIABLE->FIELDTOTOTAL, "VES:SUMMA");
    // The copy gets 7 first and the original 5 afterwards: if they shared one USERVARIABLE,
    // Total1_1 would read 5.
    pasted->USERVARIABLE->RESULT = QStringLiteral("7");
    f.LEVELQUEUE[row("Total1") - 1].USERVARIABLE->RESULT = QStringLiteral("5");
    EXPECT_EQ(boundValue("Total1_1")->toString(), "7");

    // Deleting the original leaves the copy bound, and the copy's removal
    // leaves nothing of either.
    rules.select(row("Total1"));
    ASSERT_TRUE(rules.remove(modified));
    EXPECT_FALSE(isBound("Total1"));
    EXPECT_EQ(boundValue("Total1_1")->toString(), "7");
    EXPECT_EQ(row("Total1"), 0);
    // Nds took no part in these commands, so losing its row or its binding would mean that
    // remove() hit the wrong entry.
    EXPECT_EQ(row("Nds") > 0, true);
    EXPECT_TRUE(isBound("Nds"));
}

TEST_F(NameSearchTest, CommandsOnlyUnderTheCalculatedVariablesAndNeverNested) {
    NameSearchRules rules(f.LEVELQUEUE, row("VES:NOM"), false);
    EXPECT_FALSE(rules.enabled(NameSearchRules::Insert));
    rules.select(row(GatherTotalsHeading()));
    EXPECT_FALSE(rules.enabled(NameSearchRules::Insert));
    rules.select(row(GrandTotalsHeading()));
    EXPECT_TRUE(rules.enabled(NameSearchRules::Insert));
    EXPECT_FALSE(rules.enabled(NameSearchRules::Delete));
    std::int32_t modified = 0;
    // On a heading, remove() and copy() refuse by their own return value; they do not rely on the
    // caller having asked enabled() first.
    EXPECT_FALSE(rules.remove(modified));
    EXPECT_FALSE(rules.copy());
    rules.select(row("Nds"));
    EXPECT_TRUE(rules.enabled(NameSearchRules::Change));
    // With true as the third argument, Change is refused on the very row where it was just
    // allowed.
    NameSearchRules nested(f.LEVELQUEUE, row("Nds"), true);
    EXPECT_FALSE(nested.enabled(NameSearchRules::Change));
    EXPECT_FALSE(nested.enabled(NameSearchRules::Insert));
}

TEST_F(NameSearchTest, CutAndPasteMovesAVariableUnderAnotherHeading) {
    std::int32_t modified = 0;
    NameSearchRules rules(f.LEVELQUEUE, row("Total1"), false);
    // gatherAt is a stored row number. Nds stands before that row, so cutting it must lower the
    // number by one or it would point at the next entry.
    const int gather = rules.place().gatherAt;
    rules.select(row("Nds"));
    rules.place().selectedEntry()->USERVARIABLE->EVALUATEON = 4;  // "В начале отчета"
    ASSERT_TRUE(rules.cut(modified));
    EXPECT_EQ(rules.place().gatherAt, gather - 1);
    EXPECT_EQ(row("Nds"), 0);
    rules.select(row(PageTotalsHeading()));
    // The cut has freed the name, so this paste keeps "Nds" without a suffix.
    ASSERT_TRUE(rules.paste(modified));
    const LevelEntry* moved = rules.place().selectedEntry();
    EXPECT_EQ(moved->FIELDNAME, "Nds");
    // "В начале отчета" is not offered among the totals: each record instead.
    EXPECT_EQ(moved->USERVARIABLE->EVALUATEON, 3);
    EXPECT_TRUE(isBound("Nds"));
}

TEST_F(NameSearchTest, ChoosingANameFillsTheFieldAndTheBlankPicture) {
    test::Answers answers;
    QString contents, picture;
    // Holds pointers to the caller's strings, so contents and picture must stay alive until the
    // window is done.
    NameTarget target;
    target.text = &contents;
    target.picture = &picture;
    target.formula = true;
    std::int32_t modified = 0, selection = row("VES:SUMMA");
    // -1 tells a window that is still open from both endings: 1 for a choice, 0 for none.
    int result = -1;
    test::runOnNewThread(
        [&] { result = NameSearch(f.LEVELQUEUE, target, false, modified, selection); });
    Window* w = test::findWindow("NameSearch");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Словарь");
    auto* tree = w->control<QTreeWidget>("tree");
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(1), "VES:SUMMA");
    EXPECT_FALSE(w->enabled("insert"));
    look(w->frameWidget(), "name_search");
    // Read while the window is open, to compare with the width that is stored once a name has been
    // chosen.
    const int width = w->geometry().width();
    test::press("select");
    EXPECT_EQ(result, 1);
    // The sign, the 9 characters of the name and the blank after it put the cursor at 1 + 9 + 1 =
    // 11.
    EXPECT_EQ(contents, "=VES:SUMMA ");
    EXPECT_EQ(target.cursor, 11);
    EXPECT_EQ(picture, "@n-15.2");
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(getIni(u"KeladReportBuilder", u"NameSearchWidth", u"0", userProfileFile()).toInt(),
              width);

    // The next opening shows the row last chosen.
    selection = row("Page_Counter");
    contents = QStringLiteral("=a");
    // Position 0 lies before the = sign, which InsertName refuses. The call then ends by itself
    // with 0 after the message, so nothing has to be pressed or closed.
    target.cursor = 0;
    answers.push(Button::OK);
    test::runOnNewThread(
        [&] { result = NameSearch(f.LEVELQUEUE, target, false, modified, selection); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(answers.lastShown().caption, "Установите курсор в нужную позицию");
    EXPECT_EQ(contents, "=a");
}

TEST_F(NameSearchTest, DeletingInTheWindowAsksAndKeepsTheRowAbove) {
    test::Answers answers;
    QString contents;
    NameTarget target;
    target.text = &contents;
    std::int32_t modified = 0, selection = row("Nds");
    int result = -1;
    test::runOnNewThread(
        [&] { result = NameSearch(f.LEVELQUEUE, target, false, modified, selection); });
    ASSERT_NE(test::findWindow("NameSearch"), nullptr);
    // No comes first, so that the row survives and the same button can be pressed again.
    answers.push(Button::No);
    test::press("remove");
    EXPECT_NE(row("Nds"), 0);
    answers.push(Button::Yes);
    test::press("remove");
    EXPECT_EQ(answers.lastShown().text, "Вы действительно хотите удалить переменную Nds ?");
    EXPECT_EQ(row("Nds"), 0);
    EXPECT_EQ(modified, 1);
    test::closeWindow();
    EXPECT_EQ(result, 0);
    // The row above the deleted one becomes the selection. Nds stood directly under this heading,
    // and the new position is handed back although the result is 0.
    EXPECT_EQ(selection, row(CalcFieldsHeading()));
}

TEST_F(NameSearchTest, APictureFrameWithoutAFormulaPicksAFile) {
    test::Answers answers;
    QString contents = QStringLiteral("logo.jpg");
    NameTarget target;
    target.text = &contents;
    // With an image and no formula, NameSearch asks for a file instead of opening the tree, so it
    // can be called directly with its answer queued beforehand.
    target.image = true;
    std::int32_t modified = 0, selection = 0;
    answers.pushPath(QStringLiteral("/srv/pictures/seal.jpg"));
    EXPECT_EQ(NameSearch(f.LEVELQUEUE, target, false, modified, selection), 1);
    EXPECT_EQ(contents, "/srv/pictures/seal.jpg");
    EXPECT_EQ(answers.lastShown().kind, Question::OpenFile);
    answers.pushCancel();
    // contents still hold the path from the first call, so a cancelled dialog that cleared the
    // text would be noticed.
    EXPECT_EQ(NameSearch(f.LEVELQUEUE, target, false, modified, selection), 0);
    EXPECT_EQ(contents, "/srv/pictures/seal.jpg");
}

}  // namespace
}  // namespace vesk
