// "Другой бланк" of the document lists: the form manager a list opens
// prints the document that was current in that list when it opened, even
// while another list prints a document of its own.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include "data/globals.h"
#include "documents/document_list.h"
#include "platform/fiber/procedures.h"
#include "platform/ini/ini.h"
#include "platform/ui/window.h"
#include "printing/printing_procedures.h"
#include "printing/report_manager.h"
#include "reports/file/template_file.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"
#include "support/answers.h"
#include "support/data_folder.h"
#include "support/driver.h"
#include "support/threads_end.h"

namespace vesk {
namespace {

class OtherFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        saved_ = {TemplateFolder, ProgramIniPath, LayoutIniPath};
        TemplateFolder = templates_.path();
        ProgramIniPath = settings_.file("vesk.ini");
        LayoutIniPath = settings_.file("layout.ini");
        registerPrintingProcedures();
        registerProcedure("Print:Vesk", [this] { printed_.push_back({"Print:Vesk", CurrentRec}); });
        // The request form's run shows its pages and waits while the user looks.
        registerProcedure("Print:Treb", [this] {
            printed_.push_back({"Print:Treb", CurrentRec});
            Window preview(new QWidget, "preview stand-in");
            for (const Event& e : preview.events()) (void)e;
        });
        test::Answers answers;
        answers.pushPath(templates_.file("order.rpt"));
        ReportFormatter f;
        f.ReportInit();
        f.REPORTTYPE = "F:Vesk";
        f.REPORTNAME = "Поручение";
        ASSERT_TRUE(SaveReportAs(f));
    }
    void TearDown() override {
        // The lists wait under their managers and previews, where a click on
        // their close box does nothing: they close down as at program end.
        EXPECT_EQ(test::endProgramThreads(), QStringList());
        TemplateFolder = saved_[0];
        ProgramIniPath = saved_[1];
        LayoutIniPath = saved_[2];
        ResetProgramValues();
        qputenv("XDG_CONFIG_HOME", savedConfig_);
    }

    // A document list's window with its print button, printing `number`.
    static void list(const QString& name, const QString& section, const QString& run,
                     const QString& manager, const QString& item, quint32 number) {
        auto* root = new QWidget;
        (new QPushButton(root))->setObjectName("print");
        Window w(root, name);
        w.open();
        DocumentPrinting printing(w, "print", section, run, manager);
        printing.handle(Event(Event::Accepted, item), number);
        for (const Event& e : w.events()) (void)e;
    }

    std::vector<std::pair<QString, quint32>> printed_;
    QTemporaryDir config_;
    test::DataFolder templates_, settings_;

private:
    QByteArray savedConfig_;
    std::array<QString, 3> saved_;
};

TEST_F(OtherFormTest, TheManagerPrintsTheOrderCurrentWhenItOpened) {
    test::runOnNewThread([] {
        list("browse:vesk", "DEFVESK", "Print:Vesk", "Report:Manager:Vesk",
             DocumentPrinting::kOtherForm, 7);
    });
    Window* manager = test::findWindow("Report:Manager:Vesk");
    ASSERT_TRUE(manager);
    EXPECT_EQ(CurrentRec, 7u);  // the list waits in its manager

    // The request list prints its own document with its main form meanwhile.
    putIni(u"DEFTREB", u"ReportFileName", u"request.rpt", ProgramIniPath);
    putIni(u"DEFTREB", u"ReportSearchPath", templates_.path(), ProgramIniPath);
    test::runOnNewThread([] {
        list("browse:treb", "DEFTREB", "Print:Treb", "Report:Manager:Treb",
             DocumentPrinting::kMainForm, 9);
    });
    ASSERT_EQ(printed_.size(), 1u);
    EXPECT_EQ(printed_[0], std::make_pair(QString("Print:Treb"), 9u));
    EXPECT_EQ(CurrentRec, 9u);

    auto* tree = manager->control<QTreeView>("reportTree");
    tree->expandAll();
    const QModelIndexList found = tree->model()->match(tree->model()->index(0, 1), Qt::DisplayRole,
                                                       "order.rpt", 1, Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    tree->setCurrentIndex(found[0].siblingAtColumn(0));
    manager->control<QAbstractButton>("buttonPrint")->click();
    test::runUntilIdle();
    ASSERT_EQ(printed_.size(), 2u);
    EXPECT_EQ(printed_[1], std::make_pair(QString("Print:Vesk"), 7u));
    EXPECT_EQ(CurrentRec, 9u);  // the request list still prints its own
}

}  // namespace
}  // namespace vesk
