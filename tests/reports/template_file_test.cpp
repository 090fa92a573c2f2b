/*
 * Saves report templates through SaveReportAs and SaveReport, loads them back through
 * OpenReportFiles and LoadReport, and compares the two formatters field by field. TemplateFileTest
 * gives each test its own data folder and a queue of scripted answers; a dialog or message takes
 * its answer from that queue, so an answer has to be pushed before the call that asks.
 * DamagedTemplateTest builds on it: it saves a good sample, damages the stored file through its
 * tables, through SQL or byte by byte, and expects one message and an empty formatter. The file at
 * path() is the state that steps of a test share, so tables and connections are closed before the
 * next load.
 */
#include "reports/file/template_file.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "platform/storage/connection.h"
#include "platform/storage/errors.h"
#include "platform/storage/open_mode.h"
#include "platform/storage/transaction.h"
#include "report_fixture.h"
#include "reports/model/dictionary.h"
#include "support/answers.h"
#include "support/damage.h"
#include "support/data_folder.h"

namespace vesk {
namespace {

using test::Answers;

// Gives an empty array when the file can't be opened, the same result as for an empty file. A test
// that compares two readings has to check first that the earlier one isn't empty, or two failed
// reads would pass as equal.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void expectSameFrame(const ReportFrame& a, const ReportFrame& b) {
    EXPECT_EQ(a.XPOSITION, b.XPOSITION);
    EXPECT_EQ(a.YPOSITION, b.YPOSITION);
    EXPECT_EQ(a.WIDTH, b.WIDTH);
    EXPECT_EQ(a.HEIGHT, b.HEIGHT);
    EXPECT_EQ(a.FILLCOLOR, b.FILLCOLOR);
    EXPECT_EQ(a.BORDERCOLOR, b.BORDERCOLOR);
    EXPECT_EQ(a.TOPBORDER, b.TOPBORDER);
    EXPECT_EQ(a.BOTTOMBORDER, b.BOTTOMBORDER);
    EXPECT_EQ(a.LEFTBORDER, b.LEFTBORDER);
    EXPECT_EQ(a.RIGHTBORDER, b.RIGHTBORDER);
    EXPECT_EQ(a.LINEWIDTH, b.LINEWIDTH);
    EXPECT_EQ(a.PICTURE, b.PICTURE);
    EXPECT_EQ(a.CONTENTS, b.CONTENTS);
    // Compared as a truth value, unlike its neighbours: 1 on one side and any other non-zero
    // number on the other count as the same setting.
    EXPECT_EQ(a.SPLITENABLE != 0, b.SPLITENABLE != 0);
    EXPECT_EQ(a.ALIGNMENTH, b.ALIGNMENTH);
    EXPECT_EQ(a.ALIGNMENTV, b.ALIGNMENTV);
    EXPECT_EQ(a.FONT, b.FONT);
    EXPECT_EQ(a.OFFSETLEFT, b.OFFSETLEFT);
    EXPECT_EQ(a.OFFSETRIGHT, b.OFFSETRIGHT);
    EXPECT_EQ(a.OFFSETTOP, b.OFFSETTOP);
    EXPECT_EQ(a.OFFSETBOTTOM, b.OFFSETBOTTOM);
    EXPECT_EQ(a.OFFSETBETWEEN, b.OFFSETBETWEEN);
    EXPECT_EQ(a.IMAGEFRAME, b.IMAGEFRAME);
}

// Pairs bands, frames and variables by position, so a changed order fails as surely as a changed
// value. The ASSERT lines leave just this helper, not the calling test; they guard the indexing
// that follows, which would run past the shorter list if the counts differed.
void expectSameTemplate(const ReportFormatter& a, const ReportFormatter& b) {
    EXPECT_EQ(a.REPORTTYPE, b.REPORTTYPE);
    EXPECT_EQ(a.REPORTNAME, b.REPORTNAME);
    EXPECT_EQ(a.FILTER, b.FILTER);
    EXPECT_EQ(a.FONT, b.FONT);
    EXPECT_EQ(a.LANDSCAPEFLAG, b.LANDSCAPEFLAG);
    EXPECT_EQ(a.PAPERWIDTH, b.PAPERWIDTH);
    EXPECT_EQ(a.PAPERHEIGHT, b.PAPERHEIGHT);
    // The four indents go into one list so that a failure prints them together; two swapped
    // margins can be seen at once.
    EXPECT_EQ(QList<int>({a.LEFTINDENT, a.RIGHTINDENT, a.TOPINDENT, a.BOTTOMINDENT}),
              QList<int>({b.LEFTINDENT, b.RIGHTINDENT, b.TOPINDENT, b.BOTTOMINDENT}));
    ASSERT_EQ(a.BANDS.size(), b.BANDS.size());
    for (size_t i = 0; i < a.BANDS.size(); ++i) {
        const ReportBand &x = *a.BANDS[i], &y = *b.BANDS[i];
        SCOPED_TRACE(testing::Message() << "band " << i + 1);
        EXPECT_EQ(x.BANDID, y.BANDID);
        EXPECT_EQ(x.PARENTID, y.PARENTID);
        EXPECT_EQ(x.BANDTYPE, y.BANDTYPE);
        EXPECT_EQ(x.BREAKLEVEL, y.BREAKLEVEL);
        EXPECT_EQ(x.CHILDHEADER, y.CHILDHEADER);
        EXPECT_EQ(x.CHILDFOOTER, y.CHILDFOOTER);
        EXPECT_EQ(x.RECTANGLE->XPOSITION, y.RECTANGLE->XPOSITION);
        EXPECT_EQ(x.RECTANGLE->WIDTH, y.RECTANGLE->WIDTH);
        EXPECT_EQ(x.RECTANGLE->HEIGHT, y.RECTANGLE->HEIGHT);
        EXPECT_EQ(x.FONT, y.FONT);
        EXPECT_EQ(x.BANDEXPRESSION, y.BANDEXPRESSION);
        EXPECT_EQ(x.TRAILINGTEXT, y.TRAILINGTEXT);
        EXPECT_EQ(QList<int>({x.PAGEBEFORE, x.PAGEAFTER, x.WITHPRIOR, x.WITHNEXT}),
                  QList<int>({y.PAGEBEFORE, y.PAGEAFTER, y.WITHPRIOR, y.WITHNEXT}));
        // Frames are reached through their band, so a frame that came back under another band
        // shows up as a count or content mismatch under the traced band number.
        const auto fx = a.FramesOf(x), fy = b.FramesOf(y);
        ASSERT_EQ(fx.size(), fy.size());
        for (size_t k = 0; k < fx.size(); ++k) expectSameFrame(*fx[k], *fy[k]);
    }
    const auto va = a.Variables(), vb = b.Variables();
    ASSERT_EQ(va.size(), vb.size());
    for (size_t i = 0; i < va.size(); ++i) {
        SCOPED_TRACE(va[i]->FIELDNAME.toStdString());
        EXPECT_EQ(va[i]->FIELDNAME, vb[i]->FIELDNAME);
        EXPECT_EQ(va[i]->FIELDPICTURE, vb[i]->FIELDPICTURE);
        EXPECT_EQ(va[i]->FIELDTOTOTAL, vb[i]->FIELDTOTOTAL);
        EXPECT_EQ(va[i]->TOTALTYPE, vb[i]->TOTALTYPE);
        EXPECT_EQ(va[i]->EVALUATEON, vb[i]->EVALUATEON);
        EXPECT_EQ(va[i]->RESETON, vb[i]->RESETON);
    }
}

class TemplateFileTest : public test::ReportTest {
protected:
    QString path(const QString& name = QStringLiteral("vesk.rpt")) const {
        return data_.file(name);
    }

    // Saves `f` under `file` the way the designer's "save as" does.
    bool saveAs(ReportFormatter& f, const QString& file) {
        answers_.pushPath(file);
        return SaveReportAs(f);
    }
    // Opens and loads `file` read-only, as a print run does.
    bool load(ReportFormatter& f, const QString& file) {
        // The && skips LoadReport when the open fails, while CloseReportFiles runs in both cases.
        // The result is kept in a variable so that closing comes before the return and the file is
        // free for the next step.
        f.FILENAME = file;
        const bool ok = OpenReportFiles(f, storage::SharedReadOnly) && LoadReport(f);
        CloseReportFiles(f);
        return ok;
    }
    // Checks the three containers a load fills, so a template read halfway and then refused fails
    // here too.
    void expectEmpty(const ReportFormatter& f) {
        EXPECT_TRUE(f.BANDS.empty());
        EXPECT_TRUE(f.OBJECTS.empty());
        EXPECT_TRUE(f.Variables().empty());
    }

    test::DataFolder data_;
    // Scripted replies to dialogs and messages, together with a record of what was shown. Helpers
    // of both fixtures push to it and tests read lastShown() from it.
    Answers answers_;
};

TEST_F(TemplateFileTest, EveryBandFrameAndVariableComesBack) {
    ReportFormatter saved;
    saved.ReportInit();
    buildSample(saved);
    ASSERT_TRUE(saveAs(saved, path("sample")));
    EXPECT_EQ(saved.FILENAME, path("sample.rpt"));  // the extension is added
    EXPECT_EQ(saved.RESPONSE, 1);

    ReportFormatter loaded;
    loaded.ReportInit();
    ASSERT_TRUE(load(loaded, path("sample.rpt")));
    expectSameTemplate(saved, loaded);
    // load() has closed the files by now, so no opened file name may be left behind in the
    // formatter.
    EXPECT_TRUE(loaded.OPENEDFILE.isEmpty());
    // Bands stack on the desk: each starts below the one before.
    EXPECT_EQ(loaded.BANDS[1]->STARTPOSITION, loaded.BANDS[0]->RECTANGLE->HEIGHT + 8);
}

// Variables are moved from USERVARIABLES under headings of LEVELQUEUE before the save. The test
// shows that a save collects them from there as well, and that their reset levels and order
// survive two round trips.
TEST_F(TemplateFileTest, VariablesPlacedUnderClosedHeadingsKeepTheirLevels) {
    ReportFormatter saved;
    saved.ReportInit();
    buildSample(saved);
    AddCalculatedFieldsBranch(saved.LEVELQUEUE);
    AddGroupHeading(saved, *saved.BANDS[1]);
    PlaceVariables(saved);
    // Precondition of the test: with a variable still in USERVARIABLES, the save could succeed
    // without reading the headings.
    ASSERT_TRUE(saved.USERVARIABLES.empty());
    // A negative LEVEL marks a closed heading. The save has to find variables below such headings
    // too, although the desk shows them folded.
    for (const LevelEntry& e : saved.LEVELQUEUE)  // headings with variables are shown closed
        if (e.DISPLAY == GatherTotalsHeading() || e.DISPLAY == CalcFieldsHeading()) {
            EXPECT_LT(e.LEVEL, 0);
        }
    ASSERT_TRUE(saveAs(saved, path("placed.rpt")));

    ReportFormatter loaded;
    loaded.ReportInit();
    ASSERT_TRUE(load(loaded, path("placed.rpt")));
    // A map by field name leaves order out of this check, so a wrong level isn't confused with a
    // wrong position. Order is compared separately below with the two name lists.
    std::map<QString, int> levels;
    for (ReportTotal* t : loaded.Variables()) levels[t->FIELDNAME] = t->RESETON;
    EXPECT_EQ(levels,
              (std::map<QString, int>{
                  {"Total1", 0}, {"Count1", 1}, {"PageSum", -1}, {"Running", 2}, {"Calc", 3}}));
    // Saved again from the loaded order, the file keeps the same order.
    QStringList first, second;
    for (ReportTotal* t : loaded.Variables()) first << t->FIELDNAME;
    ASSERT_TRUE(saveAs(loaded, path("again.rpt")));
    ReportFormatter reloaded;
    reloaded.ReportInit();
    ASSERT_TRUE(load(reloaded, path("again.rpt")));
    for (ReportTotal* t : reloaded.Variables()) second << t->FIELDNAME;
    EXPECT_EQ(first, second);
}

// Each case gives the lengths written and the lengths expected back. An expression of 200 and a
// text of 54 both return whole; an expression of 255 uses up the room and its 10 trailing
// characters are lost. Either part may be empty, and the other must then come back in its own
// place: 0 and 20 may not return as an expression of 20.
TEST_F(TemplateFileTest, BandExpressionAndTrailingTextShareTheirField) {
    struct Case {
        int expression, trailing;
        int expressionBack, trailingBack;
    } cases[] = {{200, 54, 200, 54}, {255, 10, 255, 0}, {0, 20, 0, 20}, {30, 0, 30, 0}};
    for (const Case& c : cases) {
        ReportFormatter f;
        f.ReportInit();
        ReportBand& b = f.AddBand(BandType::Detail);
        // Cyrillic letters take two bytes each in UTF-8, so these lengths hold for characters: a
        // limit of 255 UTF-8 bytes would cut the longest expression and fail the test.
        b.BANDEXPRESSION = QString(c.expression, u'в');
        b.TRAILINGTEXT = QString(c.trailing, u'т');
        ASSERT_TRUE(saveAs(f, path("band.rpt")));
        ReportFormatter g;
        g.ReportInit();
        ASSERT_TRUE(load(g, path("band.rpt")));
        ASSERT_EQ(g.BANDS.size(), 1u);
        EXPECT_EQ(g.BANDS[0]->BANDEXPRESSION, QString(c.expressionBack, u'в')) << c.expression;
        EXPECT_EQ(g.BANDS[0]->TRAILINGTEXT, QString(c.trailingBack, u'т')) << c.trailing;
    }
}

TEST_F(TemplateFileTest, SaveReportReplacesTheOpenTemplateAndClearsTheModifiedFlag) {
    ReportFormatter f;
    f.ReportInit();
    buildSample(f);
    ASSERT_TRUE(saveAs(f, path()));
    f.FILENAME = path();
    // SaveReport works on a template that is already open, so the test follows the order open,
    // load, change, save, close. saveAs() above merely puts a file there to open.
    ASSERT_TRUE(OpenReportFiles(f, storage::ReadWriteDenyWrite));
    ASSERT_TRUE(LoadReport(f));
    f.BANDS[0]->BANDEXPRESSION = QStringLiteral("PAGE_COUNTER > 1");
    // Dropping a frame checks that the save replaces the stored records: had the old ones merely
    // been updated, the removed frame would come back on the next load.
    f.OBJECTS.pop_back();
    f.MODIFIEDFLAG = 1;
    ASSERT_TRUE(SaveReport(f));
    EXPECT_EQ(f.MODIFIEDFLAG, 0);
    // The tables are still open for the rest of the designer's bracket.
    EXPECT_TRUE(f.TABLES->PRO.isOpen());
    CloseReportFiles(f);
    // The save builds its new file under the template's name plus this ending; after a successful
    // save no such file may remain beside the template.
    EXPECT_FALSE(QFile::exists(path() + ".$$$"));

    ReportFormatter g;
    g.ReportInit();
    ASSERT_TRUE(load(g, path()));
    // The changed formatter in memory is the expected value, so the new expression and the missing
    // frame must both have reached the file.
    expectSameTemplate(f, g);
}

TEST_F(TemplateFileTest, AFailedSaveLeavesTheOldFileByteForByte) {
    ReportFormatter f;
    f.ReportInit();
    buildSample(f);
    ASSERT_TRUE(saveAs(f, path()));
    const QByteArray before = bytesOf(path());
    // Needed because bytesOf() returns an empty array on failure; without this check the
    // comparisons below could match nothing with nothing.
    ASSERT_FALSE(before.isEmpty());

    // The new file cannot be written where it would be made.
    ASSERT_TRUE(QDir().mkpath(path() + ".$$$"));
    f.MODIFIEDFLAG = 1;
    f.REPORTNAME = QStringLiteral("Другое имя");
    // Two answers in the order they are asked for: first the path for the save dialog, then OK for
    // the error message.
    answers_.pushPath(path());
    answers_.push(Button::OK);
    EXPECT_FALSE(SaveReportAs(f));
    EXPECT_EQ(answers_.lastShown().caption.toStdString(), "Ошибка сохранения файла");
    // The flag has to stay set after a failed save, since the changes still exist only in memory.
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
    EXPECT_EQ(bytesOf(path()), before);
    // Takes the obstacle away, so the next save can be refused for its number of bands and not for
    // the blocked name. The sample has 7 bands, and 250 more make 257.
    QDir(path() + ".$$$").removeRecursively();

    // More than 255 bands are refused before anything is written.
    for (int i = 0; i < 250; ++i) f.AddBand(BandType::Detail);
    answers_.pushPath(path());
    answers_.push(Button::OK);
    EXPECT_FALSE(SaveReportAs(f));
    EXPECT_EQ(bytesOf(path()), before);
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
}

// Cancelling must be a quiet way out: the save returns false, the template stays marked as
// modified, and the last thing shown is still the file dialog, so no error message followed it.
TEST_F(TemplateFileTest, ACancelledSaveAsSavesNothing) {
    ReportFormatter f;
    f.ReportInit();
    f.NewTemplate();
    EXPECT_EQ(f.REPORTNAME, "Новый отчет");
    f.MODIFIEDFLAG = 1;
    answers_.pushCancel();
    EXPECT_FALSE(SaveReportAs(f));
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
    EXPECT_EQ(answers_.lastShown().kind, Question::SaveFile);
    EXPECT_TRUE(answers_.lastShown().caption.startsWith("Сохранить файл отчета \"\" как..."));
}

// Damaged and foreign files: each gives one message, and the formatter is
// left without bands, frames or variables.
class DamagedTemplateTest : public TemplateFileTest {
protected:
    // The base fixture is set up first, because saveSample() writes into its folder and answers a
    // dialog through its queue.
    void SetUp() override {
        TemplateFileTest::SetUp();
        saveSample();
    }
    // Writes a fresh good template over whatever path() holds. Tests that loop over several kinds
    // of damage call it in each round, so that one damage doesn't add to the one before.
    void saveSample() {
        ReportFormatter f;
        f.ReportInit();
        buildSample(f);
        ASSERT_TRUE(saveAs(f, path()));
    }
    // Changes the stored template through its own tables.
    template <class Change>
    void change(Change&& edit) {
        // Opens the tables, hands them to `edit` and closes them again, so the following load
        // isn't met by tables that are still open. An ASSERT inside the edit leaves just the
        // lambda, and the tables are closed even then.
        TemplateTables t(path());
        for (auto* table : t.all()) ASSERT_EQ(table->open(storage::SharedReadWrite), 0);
        edit(t);
        for (auto* table : t.all()) table->close();
    }
    // Runs statements on the file outside its tables, as another program would.
    void alter(const char* sql) {
        // The connection lives in this scope and is released on return, before a test goes on to
        // load the file.
        std::unique_ptr<storage::detail::Connection> c;
        ASSERT_EQ(storage::detail::Connection::open(path(), false, 0, c), 0);
        ASSERT_EQ(c->exec(sql), 0) << sql << ": " << storage::fileErrorText().toStdString();
    }
    // One message (of `caption` when given), and nothing loaded.
    void expectRefused(const char* caption = nullptr) {
        ReportFormatter f;
        f.ReportInit();
        // The count is taken before the load because saving the sample has already shown a dialog.
        // The check is therefore for exactly one more, which catches a silent refusal as well as a
        // second message.
        const int asked = int(answers_.shown().size());
        answers_.push(Button::OK);
        EXPECT_FALSE(load(f, path()));
        EXPECT_EQ(answers_.shown().size(), asked + 1);  // one message
        EXPECT_EQ(answers_.lastShown().icon, Icon::Exclamation);
        // A plain OK also tells a refusal from the offer to rebuild keys, which asks with Yes and
        // No.
        EXPECT_EQ(answers_.lastShown().buttons, Button::OK);
        if (caption) {
            EXPECT_EQ(answers_.lastShown().caption, QString::fromUtf8(caption));
        }
        expectEmpty(f);
    }
};

// What another program or a bad sector leaves in a template: a value its
// field cannot hold, a position no paper holds, a column gone or renamed, a
// frame of a band no template can have.
TEST_F(DamagedTemplateTest, DamagedContentsAreRefusedWithTheLoadsMessage) {
    // Each entry is run on a fresh sample. hex(zeroblob(2500)) gives 5000 zeros, so CONTENTS
    // becomes 5000 letters x. SQLite lets a text stand in an integer column, which is how the two
    // word values get in. The long entry copies a frame into a temporary table, where _id has no
    // key constraint and can be set to NULL, then puts it back under band 200 and band 300: the
    // load has to get past the first to meet the second.
    const char* const damages[] = {
        "UPDATE Bands SET BREAKLEVEL = 300 WHERE BANDID = 2",
        "UPDATE Objects SET ALIGNMENTH = 1000",
        "UPDATE Objects SET CONTENTS = replace(hex(zeroblob(2500)), '0', 'x')",
        "UPDATE Objects SET WIDTH = 'широкий'",
        "UPDATE Variables SET TOTALTYPE = 'сумма'",
        "UPDATE Objects SET XPOSITION = 2147483647",
        "UPDATE Objects SET HEIGHT = -20001",
        "UPDATE Bands SET HEIGHT = 2147483647",
        "UPDATE Properties SET PAPERWIDTH = 2147483647",
        "UPDATE Properties SET TOPINDENT = -2147483648",
        // Behind a frame of a band the template does not have.
        "CREATE TEMP TABLE c AS SELECT * FROM Objects LIMIT 1;"
        "UPDATE c SET _id = NULL, BANDID = 200; INSERT INTO Objects SELECT * FROM c;"
        "UPDATE c SET _id = NULL, BANDID = 300; INSERT INTO Objects SELECT * FROM c",
        "ALTER TABLE Objects DROP COLUMN FILLCOLOR",
        "ALTER TABLE Bands DROP COLUMN HEIGHT",
        "ALTER TABLE Variables ADD COLUMN EXTRA INTEGER",
    };
    // The order matters: restore the sample, damage it, load it. SCOPED_TRACE names the statement
    // in a failure, since the checks themselves sit in a shared helper.
    for (const char* sql : damages) {
        SCOPED_TRACE(sql);
        saveSample();
        alter(sql);
        expectRefused("Ошибка загрузки файла");
    }
}

// One changed byte renames a column: the quoted name then matched nothing,
// was read as a text, and the load went round for ever.
TEST_F(DamagedTemplateTest, ARenamedColumnIsRefusedAndTheLoadEnds) {
    // Pairs of table and column, taken from the four tables of a template, so that the record
    // number as well as band, frame and page ids are each missing once.
    const struct {
        const char* table;
        const char* column;
    } renames[] = {{"Properties", "_id"},   {"Bands", "_id"},      {"Bands", "BANDID"},
                   {"Objects", "OBJECTID"}, {"Objects", "PAGEID"}, {"Variables", "_id"}};
    for (const auto& r : renames) {
        SCOPED_TRACE(std::string(r.table) + "." + r.column);
        saveSample();
        // Asserted, because a rename that didn't happen would leave a good template, and the
        // refusal expected next would then fail for a misleading reason.
        ASSERT_TRUE(test::renameColumnOf(path(), r.table, r.column, "_X_"));
        expectRefused("Ошибка загрузки файла");
    }
}

// A table whose b-tree is out of order gives back a record that lies
// before the last one read, or skips one.
TEST_F(DamagedTemplateTest, RecordsOutOfOrderAreRefusedAndTheLoadEnds) {
    // SQLite keeps the rows of a table in ascending rowid order and numbers new ones from 1. A
    // rowid of 0 behind other records breaks that order. Two positions are tried because the
    // reader meets the break differently depending on where it lies.
    for (int cell : {3, 2}) {
        SCOPED_TRACE(cell);
        saveSample();
        ASSERT_TRUE(test::setRowidOf(path(), "Variables", cell, 0));
        expectRefused("Ошибка загрузки файла");
    }
}

// A table gone from the file is missing, not a key to rebuild.
TEST_F(DamagedTemplateTest, AMissingTableIsNoKeyToRebuild) {
    alter("DROP TABLE Variables");
    // The caption differs from the one for damaged contents, and the text below must name the
    // missing file with code 2. expectRefused() also proves that no question about a rebuild was
    // asked.
    expectRefused("Ошибка создания файла");
    EXPECT_TRUE(answers_.lastShown().text.contains("File Not Found (2)"))
        << answers_.lastShown().text.toStdString();
}

TEST_F(DamagedTemplateTest, BandTypeOutOfRange) {
    change([](TemplateTables& t) {
        // Choosing the key and calling next() once brings in the first band of that order. put()
        // writes back the record just read, so the next() before it has to succeed.
        t.BAN.setKey(t.BAN.key("BAN:KEYBANDID"));
        ASSERT_EQ(t.BAN.next(), 0);
        t.BAN->BANDTYPE = 9;
        ASSERT_EQ(t.BAN.put(), 0);
    });
    expectRefused();
}

TEST_F(DamagedTemplateTest, GroupHeaderNamingNoBandBeforeIt) {
    change([](TemplateTables& t) {
        t.BAN.setKey(t.BAN.key("BAN:KEYBANDID"));
        while (t.BAN.next() == 0)
            if (t.BAN->BANDTYPE == 4) {
                // The sample's bands number 7, so 77 names none of them. The loop changes every
                // record of type 4, whichever place it has in the template.
                t.BAN->PARENTID = 77;
                ASSERT_EQ(t.BAN.put(), 0);
            }
    });
    expectRefused();
}

TEST_F(DamagedTemplateTest, TotalTypeOutOfRange) {
    change([](TemplateTables& t) {
        // Any variable serves here, so the first one in file order is taken and no key is needed.
        t.VAR.setFileOrder();
        ASSERT_EQ(t.VAR.next(), 0);
        t.VAR->TOTALTYPE = 0;
        ASSERT_EQ(t.VAR.put(), 0);
    });
    expectRefused();
}

TEST_F(DamagedTemplateTest, MoreThan255Bands) {
    change([](TemplateTables& t) {
        // One transaction holds all the additions, so they are committed together instead of one
        // by one.
        ASSERT_EQ(storage::beginTransaction(1, {&t.BAN}), 0);
        // Ids 8 to 256 are 249 new records; with the sample's 7 that makes 256, one more than a
        // template may have.
        for (int id = 8; id <= 256; ++id) {
            // Empties the record buffer first, so nothing from the record added before is carried
            // into this one.
            t.BAN.clear();
            t.BAN->PAGEID = 1;
            t.BAN->BANDID = id;
            t.BAN->BANDTYPE = 5;
            ASSERT_EQ(t.BAN.add(), 0);
        }
        ASSERT_EQ(storage::commitTransaction(), 0);
    });
    expectRefused();
}

TEST_F(DamagedTemplateTest, NoPropertiesRecord) {
    // empty() is an action here, not a question as on a container: it removes the records and
    // returns an error code, 0 for success. The table itself stays, unlike in the test that drops
    // one.
    change([](TemplateTables& t) { ASSERT_EQ(t.PRO.empty(), 0); });
    expectRefused();
}

// A file cut in half is damaged past its keys: no rebuild is offered that
// could not mend it, that is said once, and nothing is loaded.
TEST_F(DamagedTemplateTest, TruncatedFile) {
    QFile file(path());
    const qint64 size = file.size();
    ASSERT_TRUE(file.resize(size / 2));
    expectRefused();
    EXPECT_EQ(QFileInfo(path()).size(), size / 2);  // nothing written over it
}

TEST_F(DamagedTemplateTest, NotATemplateAtAll) {
    // The second case is a file of no bytes, which SQLite accepts as a valid empty database. It
    // has to be refused for what it lacks, not because it can't be opened.
    for (const QByteArray& bytes : {QByteArray("Это не шаблон\n"), QByteArray()}) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // Starts the record of messages afresh, so the count in expectRefused() concerns this
        // round alone.
        answers_.clear();
        expectRefused();
    }
}

TEST_F(DamagedTemplateTest, DamagedKeysAreRebuiltWhenTheUserAgrees) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &db), SQLITE_OK);
    // Removes an index and leaves the records whole, the kind of damage a rebuild can mend. The
    // name holds a colon, so SQL needs it in quotes.
    ASSERT_EQ(sqlite3_exec(db, "DROP INDEX \"BANDS:KEYBANDID\"", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ReportFormatter refused;
    refused.ReportInit();
    // Declining comes first and must leave the file as it is; otherwise the second load would have
    // nothing to ask about and the Yes would go unused.
    answers_.push(Button::No);
    EXPECT_FALSE(load(refused, path()));
    EXPECT_EQ(answers_.lastShown().buttons, Button::Yes | Button::No);
    expectEmpty(refused);

    ReportFormatter repaired;
    repaired.ReportInit();
    answers_.push(Button::Yes);
    ASSERT_TRUE(load(repaired, path()));
    EXPECT_EQ(repaired.BANDS.size(), 7u);
    // Repaired for good: the next open asks nothing.
    ReportFormatter again;
    again.ReportInit();
    EXPECT_TRUE(load(again, path()));
}

// No file may come into being by trying to open one. SQLite creates a missing database by default,
// so the last check guards against an empty template appearing under the misspelt name.
TEST_F(TemplateFileTest, AMissingTemplateIsAFailureNotTheEnd) {
    ReportFormatter f;
    f.ReportInit();
    answers_.push(Button::OK);
    f.FILENAME = path("missing.rpt");
    EXPECT_FALSE(OpenReportFiles(f, storage::SharedReadOnly));
    EXPECT_TRUE(f.OPENEDFILE.isEmpty());
    EXPECT_FALSE(QFile::exists(path("missing.rpt")));
}

TEST_F(TemplateFileTest, ReadersShareATemplateTheDesignerHoldsButNotAnotherDesigner) {
    ReportFormatter f;
    f.ReportInit();
    buildSample(f);
    ASSERT_TRUE(saveAs(f, path()));

    // Three formatters stand for two designers and a print run on one file. ReadWriteDenyWrite
    // lets the read-only open through but turns away a second open that wants to write.
    ReportFormatter designer, printRun, second;
    for (ReportFormatter* x : {&designer, &printRun, &second}) {
        x->ReportInit();
        x->FILENAME = path();
    }
    ASSERT_TRUE(OpenReportFiles(designer, storage::ReadWriteDenyWrite));
    ASSERT_TRUE(OpenReportFiles(printRun, storage::SharedReadOnly));
    // Each formatter reads through its own tables.
    ASSERT_TRUE(LoadReport(printRun));
    ASSERT_TRUE(LoadReport(designer));
    EXPECT_EQ(printRun.BANDS.size(), designer.BANDS.size());
    // The answer is queued only now: the two opens before it are expected to succeed without a
    // message.
    answers_.push(Button::OK);
    EXPECT_FALSE(OpenReportFiles(second, storage::ReadWriteDenyWrite));
    EXPECT_EQ(answers_.lastShown().caption.toStdString(), "Ошибка доступа к файлу");
    CloseReportFiles(designer);
    CloseReportFiles(printRun);
    // The formatter that was turned away tries again once the others have closed. This shows that
    // the refusal left nothing behind in it and that closing gives up the hold on the file.
    EXPECT_TRUE(OpenReportFiles(second, storage::ReadWriteDenyWrite));
}

TEST_F(TemplateFileTest, SaveAsStartsInTheTemplateFolderAndMakesIt) {
    ReportFormatter f;
    f.ReportInit();
    f.REPORTTYPE = "F:Treb";
    // The path is given with backslashes and names a folder the test hasn't made. The save has to
    // turn it into a usable path, create the folder and start the dialog there.
    f.SEARCHPATH = data_.file("Template\\Треб\\");
    const QString before = QDir::currentPath();
    // The .txt ending typed by the user is replaced, so the file checked for below is новый.rpt.
    answers_.pushPath(data_.file("Template/Треб/новый.txt"));
    ASSERT_TRUE(SaveReportAs(f));
    EXPECT_TRUE(answers_.lastShown().path.startsWith(data_.file("Template/Треб")))
        << answers_.lastShown().path.toStdString();
    EXPECT_EQ(answers_.lastShown().caption.toStdString(),
              "Сохранить файл отчета \"F:Treb\" как...");
    EXPECT_EQ(answers_.lastShown().filter.toStdString(), "Файлы отчетов (*.rpt)");
    EXPECT_TRUE(QFile::exists(data_.file("Template/Треб/новый.rpt")));
    EXPECT_EQ(QDir::currentPath(), before);  // the data files stay where they were

    // A folder that cannot be made: the user is told, nothing is saved.
    QFile blocker(data_.file("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.SEARCHPATH = data_.file("file\\sub");
    answers_.push(Button::OK);
    EXPECT_FALSE(SaveReportAs(f));
    EXPECT_TRUE(answers_.lastShown().text.startsWith("Invalid path "));
}

// An ending that already is rpt in capitals is kept as written, and another ending is replaced. A
// dot in a folder name is no extension: cutting `dir.v1/vesk` at its last dot would give
// `dir.rpt`. Both kinds of slash have to end the search for the dot.
TEST(ReportExtension, IsReplacedOrAdded) {
    const std::pair<const char*, const char*> cases[] = {{"vesk", "vesk.rpt"},
                                                         {"vesk.RPT", "vesk.RPT"},
                                                         {"vesk.txt", "vesk.rpt"},
                                                         {"dir.v1\\vesk", "dir.v1\\vesk.rpt"},
                                                         {"dir.v1/vesk", "dir.v1/vesk.rpt"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(WithReportExtension(in), out) << in;
}

}  // namespace
}  // namespace vesk
