/*
 * Fills a ReportFormatter with the small template the designer tests share and, on request, saves
 * pictures of widgets. buildTemplate prepares LEVELQUEUE first, then adds bands, variables and
 * frames; addVariable searches that queue for a heading, so the headings must be there before it
 * runs. The pictures are independent of the template.
 */
#include "designer_fixture.h"

#include <QWidget>

namespace vesk::test {

namespace {

// A variable under the heading `heading` (the last entry of that text).
void addVariable(LevelQueue& d, const QString& heading, const QString& breakName,
                 const QString& name, const QString& expression, int type, int evaluateOn) {
    int at = -1;
    for (int i = int(d.size()) - 1; i >= 0; --i)
        if (!d[i].USERVARIABLE && d[i].DISPLAY == heading &&
            (breakName.isEmpty() || d[i].FIELDNAME == breakName)) {
            at = i;
            break;
        }
    // ASSERT leaves only this helper, so the caller goes on building; the failure is still
    // recorded.
    ASSERT_GE(at, 0) << heading.toStdString();
    auto total = std::make_unique<ReportTotal>();
    total->FIELDNAME = name;
    total->FIELDTOTOTAL = expression;
    total->TOTALTYPE = std::uint8_t(type);
    total->EVALUATEON = evaluateOn;
    LevelEntry e;
    e.DISPLAY = VariableDisplay(*total);
    e.ICON = FieldIcon;
    e.LEVEL = std::abs(d[at].LEVEL) + 1;
    e.FIELDNAME = name;
    e.USERVARIABLE = total.get();
    // USERVARIABLE is taken just above because the move leaves total null; OWNED then keeps the
    // object alive.
    e.OWNED = std::move(total);
    d.insert(d.begin() + at + 1, std::move(e));
}

}  // namespace

void DesignerTest::buildTemplate(ReportFormatter& f) {
    f.REPORTNAME = QStringLiteral("Реестр платежей");
    // Each entry has five fields ended by bars, such as Дата, 5, 2, VES:DATE, @D6; an empty field
    // still needs its bar.
    f.LEVELSTRING = QStringLiteral(
        "@Data|1|0|||Платежи|2|1|||Дата|5|2|VES:DATE|@D6|Номер|5|2|VES:NOM|@n6|"
        "Сумма|5|2|VES:SUMMA|@n-15.2|@Functions|1|0|||Номер страницы|5|1|Page_Counter||");
    LoadDataDescription(f);
    AddCalculatedFieldsBranch(f.LEVELQUEUE);
    ReportBand& outer = f.AddBand(BandType::GroupBreak);
    outer.BANDEXPRESSION = QStringLiteral("VES:DATE");
    outer.BREAKLEVEL = 1;
    AddGroupHeading(f, outer);
    ReportBand& inner = f.AddBand(BandType::GroupBreak);
    inner.BANDEXPRESSION = QStringLiteral("VES:NOM");
    inner.BREAKLEVEL = 2;
    AddGroupHeading(f, inner);
    f.AddBand(BandType::Detail);
    addVariable(f.LEVELQUEUE, CalcFieldsHeading(), {}, QStringLiteral("Nds"),
                QStringLiteral("VES:SUMMA * 20 / 120"), 6, 3);
    addVariable(f.LEVELQUEUE, GrandTotalsHeading(), {}, QStringLiteral("Total1"),
                QStringLiteral("VES:SUMMA"), 1, 0);

    ReportFrame& amount = f.AddFrame(*f.BANDS[2]);
    amount.XPOSITION = 300;
    amount.WIDTH = 70;
    amount.HEIGHT = 10;
    amount.CONTENTS = QStringLiteral("=VES:SUMMA");
    amount.PICTURE = QStringLiteral("@n-15.2");
    amount.FONT = {QStringLiteral("Arial"), 10, 0x0000FF, 400};
    ReportFrame& text = f.AddFrame(*f.BANDS[2]);
    text.XPOSITION = 10;
    text.WIDTH = 200;
    text.HEIGHT = 10;
    text.CONTENTS = QStringLiteral("Платеж");
}

void DesignerTest::look(QWidget* w, const QString& name) {
    // Does nothing unless VESK_LOOK_DIR is set, so ordinary runs write no pictures. The result of
    // save is not checked.
    if (!w || !qEnvironmentVariableIsSet("VESK_LOOK_DIR")) return;
    w->grab().save(qEnvironmentVariable("VESK_LOOK_DIR") + u'/' + name + QStringLiteral(".png"));
}

}  // namespace vesk::test
