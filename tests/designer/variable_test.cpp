/*
 * Checks the rules and the window through which a calculated variable is created or changed.
 * VariableRules is built from a DictionaryPlace, whose row decides which moments are offered, and
 * keeps name, expression, picture, type and moment as editable values until save() writes them to
 * f.LEVELQUEUE and binds the name. A refused save must leave the queue and modified as they were.
 * A successful one moves the place to the saved entry, so the tests go on from place.selected. The
 * last test takes the same path through EditVariable and its controls.
 */
#include <gtest/gtest.h>

#include "designer/name_search.h"
#include "designer/variable_rules.h"
#include "designer_fixture.h"
#include "platform/expr/binding.h"
#include "platform/ui/window.h"
#include "reports/model/dictionary.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

class VariableTest : public test::BoundTemplateTest {};

TEST_F(VariableTest, WithTwoGroupsTheMomentsAndTheirCodesMapBothWays) {
    const QStringList totals = {"После каждой записи", "В конце группы (VES:NOM)",
                                "В конце группы (VES:DATE)", "В конце отчета", "В конце страницы"};
    // Matched by position with totals, whose rows count from 1: row 1 is code 3, row 2 the inner
    // group with code 2, row 3 the outer group with code 1, and row 5 the page with code -1.
    const int totalCodes[] = {3, 2, 1, 0, -1};
    VariableRules grand(DictionaryPlace::of(f.LEVELQUEUE, row(GrandTotalsHeading())),
                        VariableRules::Insert);
    EXPECT_EQ(grand.moments(), totals);
    EXPECT_TRUE(grand.typeEnabled());
    EXPECT_EQ(grand.moment, 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(grand.evaluateOn(i + 1), totalCodes[i]);
        EXPECT_EQ(grand.momentRow(totalCodes[i]), i + 1);
    }
    // 0 means that the list has no such moment; code 4 is offered among the calculated fields but
    // not here.
    EXPECT_EQ(grand.momentRow(4), 0);

    VariableRules calc(DictionaryPlace::of(f.LEVELQUEUE, row(CalcFieldsHeading())),
                       VariableRules::Insert);
    // The extra first entry moves the others down by one: code 3 is row 1 among the totals and row
    // 2 here. That is why the loop below expects i + 2.
    EXPECT_EQ(calc.moments(), QStringList{"В начале отчета"} + totals);
    EXPECT_FALSE(calc.typeEnabled());
    EXPECT_EQ(calc.type, int(TotalType::Evaluate));
    // The same default as for the totals, after each record, only one row lower.
    EXPECT_EQ(calc.moment, 2);
    EXPECT_EQ(calc.evaluateOn(1), 4);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(calc.momentRow(totalCodes[i]), i + 2);
}

TEST_F(VariableTest, ChangingAVariableShowsItAndAMomentNotOfferedIsReset) {
    // Set before the rules are built, because the constructor turns the stored code into a row:
    // code 1 becomes row 3.
    f.LEVELQUEUE[row("Total1") - 1].USERVARIABLE->EVALUATEON = 1;
    VariableRules total(DictionaryPlace::of(f.LEVELQUEUE, row("Total1")), VariableRules::Change);
    EXPECT_EQ(total.name, "Total1");
    EXPECT_EQ(total.expression, "VES:SUMMA");
    EXPECT_EQ(total.moment, 3);  // the outer group's end
    f.LEVELQUEUE[row("Total1") - 1].USERVARIABLE->EVALUATEON = 4;
    // Total1 stands among the totals, where momentRow(4) is 0. That is no row of the list, so the
    // rules fall back to the first one.
    VariableRules reset(DictionaryPlace::of(f.LEVELQUEUE, row("Total1")), VariableRules::Change);
    EXPECT_EQ(reset.moment, 1);
}

TEST_F(VariableTest, RefusedNames) {
    struct Case {
        const char* name;
        // NotALetter is about the first character and includes an empty name. Refused covers
        // characters such as @ and + further on, and names already in use.
        VariableRules::Outcome outcome;
    } cases[] = {
        {"1total", VariableRules::Outcome::NotALetter},    {"", VariableRules::Outcome::NotALetter},
        {"Sum@", VariableRules::Outcome::Refused},         {"a+b", VariableRules::Outcome::Refused},
        {"total1", VariableRules::Outcome::Refused},     // another variable, ignoring case
        {"ves:summa", VariableRules::Outcome::Refused},  // a field
        {"PAGE_COUNTER", VariableRules::Outcome::Refused},
    };
    for (const Case& c : cases) {
        // save() may move the place it is given, so each case starts from a new one.
        DictionaryPlace place = DictionaryPlace::of(f.LEVELQUEUE, row(GrandTotalsHeading()));
        const auto size = f.LEVELQUEUE.size();
        VariableRules r(place, VariableRules::Insert);
        r.name = QString::fromUtf8(c.name);
        std::int32_t modified = 0;
        QString why;
        EXPECT_EQ(r.save(place, modified, &why), c.outcome) << c.name;
        EXPECT_EQ(f.LEVELQUEUE.size(), size) << c.name;
        EXPECT_EQ(modified, 0);
    }
}

TEST_F(VariableTest, ANewVariableIsBoundAndARenamedOneRebound) {
    DictionaryPlace place = DictionaryPlace::of(f.LEVELQUEUE, row(GrandTotalsHeading()));
    // The grand totals come after the gather row, so an insertion there leaves gatherAt alone. The
    // window test inserts before that row and expects one more.
    const int gather = place.gatherAt;
    VariableRules r(place, VariableRules::Insert);
    r.name = QStringLiteral("Итог по счету");
    r.expression = QStringLiteral("VES:SUMMA");
    r.moment = 4;  // the report's end
    std::int32_t modified = 0;
    ASSERT_EQ(r.save(place, modified), VariableRules::Outcome::Saved);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(place.gatherAt, gather);
    // Read through place.selected, which save() has moved from the heading to the new entry.
    const LevelEntry& e = f.LEVELQUEUE[place.selected - 1];
    // Blanks become underscores, and the bound name has the stored form, so lookups must use it
    // too.
    EXPECT_EQ(e.FIELDNAME, "Итог_по_счету");
    EXPECT_EQ(e.DISPLAY, "Сумма(VES:SUMMA)");
    EXPECT_EQ(e.USERVARIABLE->EVALUATEON, 0);
    // The absolute value makes this a comparison of depth alone: a heading at 1 or -1 has its
    // variables at 2.
    EXPECT_EQ(e.LEVEL, std::abs(f.LEVELQUEUE[row(GrandTotalsHeading()) - 1].LEVEL) + 1);
    // Written after the binding and read back by name, which shows that the binding follows the
    // variable and is no copy taken at save().
    e.USERVARIABLE->RESULT = QStringLiteral("12");
    EXPECT_EQ(boundValue("Итог_по_счету")->toString(), "12");

    // The name may stay its own when changed.
    VariableRules same(place, VariableRules::Change);
    same.picture = QStringLiteral("@n12.2");
    ASSERT_EQ(same.save(place, modified), VariableRules::Outcome::Saved);
    // Built after the picture was saved, so it carries "@n12.2" along. The rename must drop the
    // old binding and reach the earlier result, 12, under the new name.
    VariableRules renamed(place, VariableRules::Change);
    renamed.name = QStringLiteral("Итого");
    ASSERT_EQ(renamed.save(place, modified), VariableRules::Outcome::Saved);
    EXPECT_FALSE(isBound("Итог_по_счету"));
    EXPECT_EQ(boundValue("Итого")->toString(), "12");
    EXPECT_EQ(f.LEVELQUEUE[place.selected - 1].USERVARIABLE->FIELDPICTURE, "@n12.2");
}

TEST_F(VariableTest, TheWindowInsertsAVariableAmongTheCalculatedFields) {
    test::Answers answers;
    DictionaryPlace place = DictionaryPlace::of(f.LEVELQUEUE, row(CalcFieldsHeading()));
    const int gather = place.gatherAt;
    std::int32_t modified = 0;
    int result = -1;
    bool bound = false;
    // Names are bound on the designer's own thread.
    test::runOnNewThread([&] {
        BindScope designer;
        result = EditVariable(place, VariableRules::Insert, modified);
        // Asked inside the scope and on the thread that did the binding. result and bound keep
        // their first values until the window closes.
        bound = isBound("Без_НДС");
    });
    Window* w = test::findWindow("VariableProperties");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Свойства");
    EXPECT_FALSE(w->enabled("type"));
    EXPECT_EQ(w->text("type"), "Расчет");
    EXPECT_EQ(w->text("moment"), "После каждой записи");
    test::click("expression");
    w->setText("expression", "VES:SUMMA - Nds");
    // Row 1 is the start of the report, which is stored as code 4; the window had opened on row 2.
    test::selectRow("moment", 1);
    // Enter in the name saves: a name with "@" is refused and the window stays.
    answers.push(Button::OK);
    test::type("name", "Sum@");
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(answers.shown().size(), 1);
    look(w->frameWidget(), "variable_properties");
    test::type("name", "Без НДС");
    // The accepted name closes the window, which lets EditVariable return and fill result, place
    // and bound.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(place.gatherAt, gather + 1);
    const LevelEntry& e = f.LEVELQUEUE[place.selected - 1];
    EXPECT_EQ(e.FIELDNAME, "Без_НДС");
    EXPECT_EQ(e.USERVARIABLE->FIELDTOTOTAL, "VES:SUMMA - Nds");
    EXPECT_EQ(e.USERVARIABLE->TOTALTYPE, 6);
    EXPECT_EQ(e.USERVARIABLE->EVALUATEON, 4);
    EXPECT_TRUE(bound);
}

}  // namespace
}  // namespace vesk
