/*
 * Gives the report tests a common base class and a builder that fills a formatter in a fixed
 * order: bands first, then frames attached to those bands, then user variables. Later steps
 * address bands by their index in BANDS, so the order of the type list decides what each of them
 * changes. Nothing is cleared beforehand; the builder adds to what the formatter already holds.
 */
#pragma once
// What the report tests share: a configuration folder of their own (the user
// profile holds the metric setting and the frame defaults), the Russian
// engine language, and a small template built in memory.

#include <gtest/gtest.h>

#include "reports/model/report_formatter.h"
#include "support/report_settings.h"

namespace vesk::test {

class ReportTest : public ReportSettingsTest {
protected:
    // A page header, a group break with its header and footer, a detail
    // band, a report footer with a trailing text and a page footer; frames
    // with every kind of attribute; variables under several levels.
    static void buildSample(ReportFormatter& f) {
        f.REPORTTYPE = QStringLiteral("F:Vesk");
        f.REPORTNAME = QStringLiteral("Платежное поручение");
        f.FILTER = QStringLiteral("VES:SUMMA > 0");
        f.FONT = {QStringLiteral("Times New Roman"), 11, 0, 400};
        f.LANDSCAPEFLAG = 1;
        // The indexes used below follow this order: 1 is the group break, 2 and 4 its header and
        // footer, 3 the detail band, 5 the report footer. They fit only when the formatter had no
        // bands before.
        const BandType types[] = {
            BandType::PageHeader,  BandType::GroupBreak,   BandType::GroupHeader, BandType::Detail,
            BandType::GroupFooter, BandType::ReportFooter, BandType::PageFooter};
        for (BandType t : types) {
            ReportBand& b = f.AddBand(t);
            b.RECTANGLE->XPOSITION = 2;
            b.RECTANGLE->WIDTH = 380;
            // A group break has a title bar but no area, so its height is 0. The BANDID gives
            // every other band a height of its own.
            b.RECTANGLE->HEIGHT = t == BandType::GroupBreak ? 0 : 30 + b.BANDID;
        }
        f.BANDS[1]->BANDEXPRESSION = QStringLiteral("VES:DATE");
        f.BANDS[1]->BREAKLEVEL = 1;
        // PARENTID takes the id of the group break, not its index: the band at index 1 has id 2.
        for (int i : {2, 4}) {
            f.BANDS[i]->PARENTID = 2;
            f.BANDS[i]->BREAKLEVEL = 1;
        }
        f.BANDS[1]->CHILDHEADER = f.BANDS[1]->CHILDFOOTER = 1;
        f.BANDS[3]->BREAKLEVEL = 2;
        f.BANDS[3]->BANDEXPRESSION = QStringLiteral("VES:SUMMA <> 0");
        f.BANDS[3]->FONT = {QStringLiteral("Courier New"), 9, 0x0000FF, 700};
        f.BANDS[3]->WITHNEXT = 1;
        f.BANDS[5]->TRAILINGTEXT = QStringLiteral("'Итого: ' & Total1");
        f.BANDS[5]->PAGEBEFORE = 1;
        f.BANDS[0]->WITHPRIOR = 1;

        ReportFrame& title = f.AddFrame(*f.BANDS[0]);
        title.XPOSITION = 10;
        title.YPOSITION = 4;
        title.WIDTH = 200;
        title.HEIGHT = 12;
        title.CONTENTS = QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ №");
        title.ALIGNMENTH = 2;
        title.ALIGNMENTV = 2;
        title.FONT = {QStringLiteral("Arial Cyr"), 14, 0, 700};
        title.TOPBORDER = title.LEFTBORDER = 0;
        ReportFrame& amount = f.AddFrame(*f.BANDS[3]);
        amount.XPOSITION = 300;
        amount.WIDTH = 70;
        amount.CONTENTS = QStringLiteral("=VES:SUMMA");
        amount.PICTURE = QStringLiteral("@n-15.2");
        amount.ALIGNMENTH = 3;
        amount.FILLCOLOR = 0xE0E0E0;
        amount.BORDERCOLOR = 0x800000;
        amount.LINEWIDTH = QStringLiteral("2");
        amount.OFFSETLEFT = 1;
        amount.OFFSETRIGHT = 2;
        amount.OFFSETTOP = 3;
        amount.OFFSETBOTTOM = 4;
        amount.OFFSETBETWEEN = -1;
        ReportFrame& words = f.AddFrame(*f.BANDS[3]);
        words.WIDTH = 280;
        words.HEIGHT = 30;
        words.CONTENTS = QStringLiteral("=RusMany(VES:SUMMA)");
        words.SPLITENABLE = 1;
        words.ALIGNMENTH = 4;
        words.ALIGNMENTV = 4;
        ReportFrame& logo = f.AddFrame(*f.BANDS[6]);
        logo.CONTENTS = QStringLiteral(".\\Template\\logo.bmp");
        logo.IMAGEFRAME = 1;

        // Every resetOn value from -1 to 3 occurs once and the list isn't in that order, so
        // sorting by it has one right answer: Calc, Running, Count1, Total1, PageSum.
        const struct {
            const char* name;
            const char* picture;
            int type, evaluateOn, resetOn;
        } totals[] = {{"Total1", "@n-15.2", 1, 3, 0},
                      {"Count1", "", 3, 3, 1},
                      {"PageSum", "@n12.2", 1, 3, -1},
                      {"Running", "", 1, 3, 2},
                      {"Calc", "", 6, 4, 3}};
        for (const auto& t : totals) {
            auto total = std::make_unique<ReportTotal>();
            total->FIELDNAME = QString::fromUtf8(t.name);
            total->FIELDPICTURE = QString::fromUtf8(t.picture);
            total->FIELDTOTOTAL = QStringLiteral("VES:SUMMA");
            total->TOTALTYPE = std::uint8_t(t.type);
            total->EVALUATEON = t.evaluateOn;
            total->RESETON = t.resetOn;
            // The formatter takes over ownership; `total` is null after this.
            f.AddUserVariable(std::move(total));
        }
    }
};

}  // namespace vesk::test
