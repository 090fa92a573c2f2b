/*
 * Tests the report model outside printing: page defaults, the shared measuring surface, binding of
 * variable names, the field dictionary and the expression check. A formatter is prepared by
 * ReportInit, filled by buildSample or by a data description, and then examined through its public
 * members. The dictionary is a flat list in which the order and the LEVEL of the entries form the
 * tree, so several checks compare both. Language, user profile and text override file are shared
 * settings that must be set before the call that reads them.
 */
#include "reports/model/report_formatter.h"

#include "platform/expr/evaluate.h"
#include "platform/ini/ini.h"
#include "report_fixture.h"
#include "reports/model/dictionary.h"
#include "reports/model/expression_check.h"
#include "support/answers.h"

namespace vesk {
namespace {

class FormatterTest : public test::ReportTest {};

TEST_F(FormatterTest, PageDefaultsFollowTheMetricSetting) {
    // A stored Yes or no decides whatever the language is and is left as written. With no key, or
    // with a value such as `maybe`, the language decides, and the choice is written back to the
    // profile.
    struct Case {
        const char* stored;  // nullptr: no key
        const char* language;
        bool metric;
        const char* writtenBack;
        int paper[6];
    } cases[] = {
        {"Yes", "English", true, "Yes", {420, 594, 40, 30, 20, 20}},
        {"no", "Russian", false, "no", {408, 528, 36, 24, 24, 24}},
        {nullptr, "Russian", true, "Yes", {420, 594, 40, 30, 20, 20}},
        {nullptr, "English", false, "No", {408, 528, 36, 24, 24, 24}},
        {"maybe", "Russian", true, "Yes", {420, 594, 40, 30, 20, 20}},
    };
    for (const Case& c : cases) {
        const QString profile = userProfileFile();
        // The previous case leaves a key behind, and the nullptr cases need it to be absent.
        deleteIniKey(u"KeladReportBuilder", u"Metrics", profile);
        if (c.stored)
            putIni(u"KeladReportBuilder", u"Metrics", QString::fromUtf8(c.stored), profile);
        ReportLanguage = QString::fromUtf8(c.language);
        ReportFormatter f;
        f.ReportInit();
        EXPECT_EQ(f.MetricUnits, c.metric) << c.stored;
        EXPECT_EQ(getIni(u"KeladReportBuilder", u"Metrics", u"", profile), c.writtenBack);
        // Metric sizes use 20 units to the centimetre: 420 by 594 is 21 by 29.7 cm. Otherwise 48
        // units make an inch: 408 by 528 is 8.5 by 11 inches.
        const int got[6] = {f.PAPERWIDTH,  f.PAPERHEIGHT, f.LEFTINDENT,
                            f.RIGHTINDENT, f.TOPINDENT,   f.BOTTOMINDENT};
        EXPECT_TRUE(std::equal(got, got + 6, c.paper)) << c.stored;
        // The outcome starts as 2, the value the print tests expect after a stop or a failure; a
        // completed print ends with 1.
        EXPECT_EQ(f.RESPONSE, 2);
        EXPECT_EQ(f.COPIES, 1);
        EXPECT_EQ(f.TOTALOFPAGES, "#??#");
        EXPECT_EQ(f.BUFFEREMPTY, 1);
    }
}

TEST_F(FormatterTest, TheMeasuringSurfaceLivesAsLongAsAnyFormatter) {
    ASSERT_FALSE(MeasuringSurface::isOpen());
    auto first = std::make_unique<ReportFormatter>();
    auto second = std::make_unique<ReportFormatter>();
    first->ReportInit();
    EXPECT_TRUE(MeasuringSurface::isOpen());
    second->ReportInit();
    EXPECT_EQ(first->LAYOUT.surface, second->LAYOUT.surface);
    first->ReportKill();
    EXPECT_TRUE(MeasuringSurface::isOpen());
    second->ReportKill();
    EXPECT_FALSE(MeasuringSurface::isOpen());
    // A formatter released without ReportKill lets go too.
    first->ReportInit();
    first.reset();
    EXPECT_FALSE(MeasuringSurface::isOpen());
}

TEST_F(FormatterTest, LoadedVariablesAreSortedByResetLevelHighestFirst) {
    ReportFormatter f;
    f.ReportInit();
    buildSample(f);
    QStringList order;
    for (const UserVariable& v : f.USERVARIABLES) order << v.USERVARIABLE->FIELDNAME;
    EXPECT_EQ(order, QStringList({"Calc", "Running", "Count1", "Total1", "PageSum"}));
}

TEST_F(FormatterTest, VariableNamesAreBoundOnlyInsideTheFormattersScope) {
    ReportFormatter a, b;
    a.ReportInit();
    b.ReportInit();
    buildSample(a);
    buildSample(b);
    // Index 0 is Calc, because it has the highest reset level. The different results show whose
    // variable the name finds: 10 + 1 is 11, 20 + 1 is 21.
    a.Variables()[0]->RESULT = "10";
    b.Variables()[0]->RESULT = "20";
    {
        FormatterScope scope(a);
        EXPECT_EQ(evaluate("Calc + 1").value.toString(), "11");
        {
            FormatterScope inner(b);
            EXPECT_EQ(evaluate("Calc + 1").value.toString(), "21");
        }
        // The inner scope has ended and gave the name back to the outer formatter instead of just
        // unbinding it.
        EXPECT_EQ(evaluate("Calc + 1").value.toString(), "11");
    }
    EXPECT_FALSE(isBound("Calc"));
}

TEST_F(FormatterTest, NewTemplateKeepsKindAndPaper) {
    ReportFormatter f;
    f.ReportInit();
    buildSample(f);
    // Neither value is a default, so the checks can tell apart what is kept (paper width 594) and
    // what is reset (left indent back to 40).
    f.PAPERWIDTH = 594;
    f.LEFTINDENT = 5;
    f.FILENAME = "old.rpt";
    f.NewTemplate();
    EXPECT_TRUE(f.BANDS.empty());
    EXPECT_TRUE(f.OBJECTS.empty());
    EXPECT_TRUE(f.Variables().empty());
    EXPECT_EQ(f.REPORTTYPE, "F:Vesk");
    EXPECT_EQ(f.PAPERWIDTH, 594);
    EXPECT_EQ(f.LEFTINDENT, 40);
    EXPECT_TRUE(f.FILENAME.isEmpty());
    EXPECT_TRUE(f.FILTER.isEmpty());
    EXPECT_EQ(f.REPORTNAME, "Новый отчет");
}

// ---- The dictionary ---------------------------------------------------------

QStringList displays(const LevelQueue& d) {
    // Gives each entry as `text:level`, trimmed since some texts are padded with blanks.
    QStringList all;
    for (const LevelEntry& e : d)
        all << QStringLiteral("%1:%2").arg(e.DISPLAY.trimmed()).arg(e.LEVEL);
    return all;
}

TEST_F(FormatterTest, DataDescriptionReadsGroupsOfFiveItems) {
    ReportFormatter f;
    f.ReportInit();
    // Each entry takes five items closed by a bar: text, icon, level, field name and picture. The
    // texts starting with @ stand for headings given in the engine's language. The last group's
    // fifth item has no closing bar, so the group is dropped and five entries remain.
    f.LEVELSTRING =
        "@ProcessedFiles|1|0|F:Vesk||"
        "Платежные поручения|2|-1|VESK||"
        "Сумма|5|2|VES:SUMMA|@n-15.2|" +
        QString(45, u'Д') + "|x|2|" + QString(45, u'И') + "|" + QString(30, u'@') +
        "|"
        "@Others|1|0|||"
        "Неполная|2|1|ИМЯ|"
        "лишнее";
    LoadDataDescription(f);
    ASSERT_EQ(f.LEVELQUEUE.size(), 5u);
    EXPECT_EQ(f.LEVELQUEUE[0].DISPLAY, "Обрабатываемые файлы");
    EXPECT_EQ(f.LEVELQUEUE[0].FIELDNAME, "F:Vesk");
    EXPECT_EQ(f.LEVELQUEUE[1].LEVEL, -1);
    EXPECT_EQ(f.LEVELQUEUE[2].FIELDPICTURE, "@n-15.2");
    // Long items are cut rather than refused: 45 letters to 40 for the text and the name, 30 to 20
    // for the picture.
    EXPECT_EQ(f.LEVELQUEUE[3].DISPLAY, QString(40, u'Д'));
    EXPECT_EQ(f.LEVELQUEUE[3].ICON, 0);  // not a number
    EXPECT_EQ(f.LEVELQUEUE[3].FIELDNAME, QString(40, u'И'));
    EXPECT_EQ(f.LEVELQUEUE[3].FIELDPICTURE, QString(20, u'@'));
    EXPECT_EQ(f.LEVELQUEUE[4].DISPLAY, "Прочие");
}

TEST_F(FormatterTest, NestedBreaksGiveTheirHeadingsInnerFirst) {
    ReportFormatter f;
    f.ReportInit();
    // The branch with the fixed headings has to be there first, since the group headings are put
    // into it.
    AddCalculatedFieldsBranch(f.LEVELQUEUE);
    ReportBand& outer = f.AddBand(BandType::GroupBreak);
    outer.BREAKLEVEL = 1;
    outer.BANDEXPRESSION = "VES:DATE";
    AddGroupHeading(f, outer);
    ReportBand& inner = f.AddBand(BandType::GroupBreak);
    inner.BREAKLEVEL = 2;
    inner.BANDEXPRESSION = "VES:ID_ORG";
    AddGroupHeading(f, inner);
    // A heading's level is its break level plus 2, so the inner break gives 4 and the outer 3. The
    // inner one stands first although it was added last.
    EXPECT_EQ(displays(f.LEVELQUEUE),
              QStringList({"Переменные пользователя:0", "Вычисляемые переменные:1",
                           "Накопительные итоги:1", "Итоги группы:4", "Итоги группы:3",
                           "Итоги общие:2", "Итоги страничные:2"}));
    EXPECT_EQ(f.LEVELQUEUE[3].FIELDNAME, "VES:ID_ORG");

    // Placing variables of every level, then clearing them, keeps the fixed headings.
    buildSample(f);
    PlaceVariables(f);
    // Placing moves the variables out of the formatter's list into the dictionary entries.
    EXPECT_TRUE(f.USERVARIABLES.empty());
    for (const LevelEntry& e : f.LEVELQUEUE)
        if (e.USERVARIABLE) {
            EXPECT_EQ(e.MEMORYALLOCATED(), 1);
        }
    ClearCalculatedFields(f);
    EXPECT_EQ(displays(f.LEVELQUEUE),
              QStringList({"Переменные пользователя:0", "Вычисляемые переменные:1",
                           "Накопительные итоги:1", "Итоги общие:2", "Итоги страничные:2"}));
}

TEST_F(FormatterTest, AVariableWithoutItsHeadingGoesUnderTheReportsTotals) {
    test::Answers answers;
    ReportFormatter f;
    f.ReportInit();
    AddCalculatedFieldsBranch(f.LEVELQUEUE);  // no group break: level 1 has no heading
    auto total = std::make_unique<ReportTotal>();
    total->FIELDNAME = "Lost";
    total->FIELDTOTOTAL = "VES:SUMMA";
    // No heading matches level 7, so the variable can't be placed normally; it must still not be
    // lost, only reported.
    total->RESETON = 7;
    f.AddUserVariable(std::move(total));
    answers.push(Button::OK);
    PlaceVariables(f);
    EXPECT_EQ(answers.lastShown().icon, Icon::Exclamation);
    EXPECT_TRUE(answers.lastShown().text.contains("Lost"));
    int grand = -1;
    for (size_t i = 0; i < f.LEVELQUEUE.size(); ++i)
        if (f.LEVELQUEUE[i].DISPLAY == GrandTotalsHeading()) grand = int(i);
    ASSERT_GE(grand, 0);
    ASSERT_NE(f.LEVELQUEUE[grand + 1].USERVARIABLE, nullptr);
    EXPECT_EQ(f.LEVELQUEUE[grand + 1].FIELDNAME, "Lost");
    EXPECT_EQ(f.LEVELQUEUE[grand + 1].DISPLAY, "Сумма(VES:SUMMA)");
    EXPECT_EQ(f.LEVELQUEUE[grand + 1].LEVEL, 3);
}

TEST_F(FormatterTest, VariableNamesAreIdentifiersNotYetInTheDictionary) {
    ReportFormatter f;
    f.ReportInit();
    f.LEVELSTRING = "Сумма|5|2|VES:SUMMA||Итог|5|2|Total1||";
    LoadDataDescription(f);
    // Existing names are compared without regard to case: total1 meets Total1. CheckVariableName
    // returns the text of an objection, so an empty result means the name may be used.
    const struct {
        const char* name;
        const char* picture;
        bool ok;
    } cases[] = {{"Итого_1", "@n-15.2", true},
                 {"total1", "", false},
                 {"ves:summa", "", false},
                 {"Два слова", "", false},
                 {"1st", "", false},
                 {"", "", false},
                 {"x", "@s63", true},
                 {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "@n-15.2", false},
                 {"x", "s640", true}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckVariableName(f.LEVELQUEUE, c.name, c.picture).isEmpty(), c.ok) << c.name;
}

// ---- Standard functions and the expression check ------------------------------------

TEST_F(FormatterTest, StandardFunctionsInTheEnginesLanguage) {
    LevelQueue d;
    AddStandardFunctions(d);
    QStringList groups;
    // Icon 5 marks the single functions; what remains are the headings.
    for (const LevelEntry& e : d)
        if (e.ICON != 5) groups << e.DISPLAY;
    EXPECT_EQ(groups, QStringList({"Стандартные   ", "Операторы     ", "Арифметические",
                                   "Логические", "Функции", "Обработки строк", "Математические",
                                   "Тригонометрические", "Даты/Времени"}));
    const auto abs = std::find_if(
        d.begin(), d.end(), [](const LevelEntry& e) { return e.DISPLAY == "Абсолютное значение"; });
    ASSERT_NE(abs, d.end());
    EXPECT_EQ(abs->FIELDNAME, "ABS(выражение)");
    EXPECT_EQ(abs->LEVEL, 3);
    EXPECT_EQ(d.front().FIELDNAME, "----------  Quarnel  ----------");

    ReportLanguage = QStringLiteral("English");
    LevelQueue english;
    AddStandardFunctions(english);
    EXPECT_EQ(english.size(), d.size());
    EXPECT_TRUE(std::any_of(english.begin(), english.end(), [](const LevelEntry& e) {
        return e.FIELDNAME == "CHOOSE(expression,if true,if false)";
    }));
}

TEST_F(FormatterTest, ListTextsPassThroughTheOverrideFile) {
    ReportLanguage = QStringLiteral("German");
    LevelQueue d;
    // Written before the list is built. LevelQueue replaces the shown text and Prototypes the call
    // pattern, independently: ABS gets a new text but keeps its pattern.
    putIni(u"LevelQueue", u"ABS", u"Betrag", localTextFile());
    putIni(u"Prototypes", u"CHOOSE_numeric", u"CHOOSE(Nummer,...)", localTextFile());
    AddFunctionList(d, "Return absolute value|ABS(expression)|By number|CHOOSE(number,a,b)|Plus|+");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].DISPLAY, "Betrag");
    EXPECT_EQ(d[0].FIELDNAME, "ABS(expression)");
    EXPECT_EQ(d[1].FIELDNAME, "CHOOSE(Nummer,...)");
    EXPECT_EQ(d[2].FIELDNAME, "+");
    // A text with no override is itself written to the file under its key.
    EXPECT_EQ(getIni(u"LevelQueue", u"Addition", u"", localTextFile()), "Plus");
}

TEST_F(FormatterTest, AnExpressionErrorAsksToAbortOrIgnore) {
    test::Answers answers;
    struct Case {
        const char* expression;
        int answer;  // 0: no question expected
        const char* value;
        int aborted;
    } cases[] = {{"1 + 2", 0, "3", 0},
                 {"''", 0, "", 0},
                 {"1 +", Button::Abort, "", 1},
                 {"NoSuchName + 1", Button::Ignore, "", 0}};
    for (const Case& c : cases) {
        // Questions pile up over the cases, so each case is measured against the count before it.
        const int asked = int(answers.shown().size());
        if (c.answer) answers.push(c.answer);
        const ExpressionValue e = EvaluateExpression(255, c.expression);
        // Both replies to an error give an empty value; only `aborted` tells them apart.
        EXPECT_EQ(e.value, c.value) << c.expression;
        EXPECT_EQ(int(e.aborted), c.aborted) << c.expression;
        EXPECT_EQ(int(answers.shown().size()), asked + (c.answer ? 1 : 0)) << c.expression;
        if (c.answer) {
            const Question& q = answers.lastShown();
            EXPECT_EQ(q.text, QString("Ошибка в выражении: ") + c.expression);
            EXPECT_TRUE(q.caption.startsWith("Ошибка 80")) << q.caption.toStdString();
            EXPECT_EQ(q.buttons, Button::Abort | Button::Ignore);
            EXPECT_EQ(q.defaultButton, Button::Abort);
            EXPECT_EQ(q.icon, Icon::Stop);
        }
    }
    // Only the first `size` characters count.
    EXPECT_EQ(EvaluateExpression(5, "1 + 2 + 3").value, "3");
}

TEST(FileNameOfPath, IsTheLastPartInUpperCase) {
    EXPECT_EQ(FileNameOfPath(".\\Template\\vesk.rpt"), "VESK.RPT");
    EXPECT_EQ(FileNameOfPath("реестр.rpt"), "РЕЕСТР.RPT");
    // A path that ends in a backslash has no file name.
    EXPECT_EQ(FileNameOfPath("C:\\"), "");
}

}  // namespace
}  // namespace vesk
