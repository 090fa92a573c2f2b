// The desk top's test print ("&Печать", and its tool-bar button), through
// the real window: the pages reach the formatter's preview and are gone
// afterwards.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "designer/desk_top.h"
#include "designer_fixture.h"
#include "platform/pages/page_file.h"
#include "platform/ui/window.h"
#include "reports/editing/frame_editing.h"
#include "reports/model/report_formatter.h"
#include "reports/preview/print_pages.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

// The run's preview, as far as the desk can tell: it keeps the page files
// it was given and reads the first one back while it exists.
class PreviewingFormatter : public ReportFormatter {
public:
    void PagesReady() override {
        ++shown;
        files = PRINTPREVIEWQUEUE;
        response = RESPONSE;
        if (!files.isEmpty()) first = pages::readPageFile(files.front());
    }
    int shown = 0;
    QStringList files;
    int response = 0;
    std::optional<pages::PageImage> first;
};

class DeskTestPrintTest : public test::DeskTopTestBase<PreviewingFormatter> {
protected:
    // The new template: margins 40, 30, 20, 20 on 420 x 594.
    void prepare(PreviewingFormatter& formatter) override {
        formatter.MetricUnits = true;
        formatter.REPORTTYPE = QStringLiteral("F:Vesk");
    }
};

TEST_F(DeskTestPrintTest, TheMenuAndTheToolButtonShowTheTemplateAndLeaveNothingSelected) {
    test::Answers answers;
    open();
    ASSERT_EQ(f.LEFTINDENT, 40);
    ASSERT_EQ(f.TOPINDENT, 20);

    // A report header and, below it, a detail band with a frame, made as the user makes them.
    test::choose(QStringLiteral("bandReportHeader"));
    test::choose(QStringLiteral("bandDetail"));
    ASSERT_EQ(f.BANDS.size(), 2u);
    test::choose(QStringLiteral("frameCreate"));
    ASSERT_EQ(f.OBJECTS.size(), 1u);
    ReportFrame& frame = *f.OBJECTS.back();
    ASSERT_EQ(frame.PARENTBAND, f.BANDS[1].get());
    frame.CONTENTS = QStringLiteral("Плательщик");
    const int header = f.BANDS[0]->RECTANGLE->HEIGHT;

    for (const char* command : {"filePrint", "toolPrint"}) {
        SCOPED_TRACE(command);
        f.shown = 0;
        f.first.reset();
        // The frame is selected when the print starts.
        QTest::mouseClick(test::findControl(QStringLiteral("desk")), Qt::LeftButton, {},
                          frame.Region().center());
        test::runUntilIdle();
        ASSERT_EQ(f.SELOBJECTS, std::vector<ReportFrame*>{&frame});
        ASSERT_TRUE(desk()->enabled(QStringLiteral("frameProperties")));
        test::choose(QString::fromLatin1(command));

        ASSERT_EQ(f.shown, 1);
        EXPECT_EQ(f.response, 1);
        ASSERT_EQ(f.files.size(), 1);
        ASSERT_TRUE(f.first);
        // The frame's text where the page prints it: one unit inside the
        // frame, the detail band below the report header, from the margins.
        bool found = false;
        for (const pages::PageItem& item : f.first->items)
            if (const auto* t = std::get_if<pages::TextRun>(&item);
                t && t->text == frame.CONTENTS) {
                found = true;
                EXPECT_EQ(t->origin, QPoint((40 + frame.XPOSITION + 1) * 20,
                                            (20 + header + frame.YPOSITION) * 20));
            }
        EXPECT_TRUE(found);

        EXPECT_FALSE(QFileInfo::exists(f.files.front()));
        EXPECT_TRUE(f.PRINTPREVIEWQUEUE.isEmpty());
        EXPECT_TRUE(f.SELOBJECTS.empty());
        EXPECT_FALSE(desk()->enabled(QStringLiteral("frameProperties")));
        EXPECT_NE(desk(), nullptr);
    }
    EXPECT_TRUE(answers.shown().isEmpty());
}

// The printer chosen on the desk is the one every print then goes to.
TEST_F(DeskTestPrintTest, ThePrinterChoiceSetsUpTheProgramsPrinter) {
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("бланк.pdf"));
    test::Answers answers;
    open();
    answers.pushPrinterFile(pdf);
    test::choose(QStringLiteral("filePrinter"));
    EXPECT_EQ(answers.lastShown().kind, Question::Printer);
    EXPECT_EQ(printerShownName(reportPrinter()), QDir::toNativeSeparators(pdf));
    reportPrinter().setOutputFileName(QString());
}

}  // namespace
}  // namespace vesk
