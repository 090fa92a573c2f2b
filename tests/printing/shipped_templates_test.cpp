// The templates the program ships: each is written from its text, loads
// back with its kind, and the payment order lays out as the bank form.
#include "printing/shipped_templates.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <tuple>

#include "data/globals.h"
#include "platform/expr/binding.h"
#include "platform/expr/evaluate.h"
#include "platform/ini/ini.h"
#include "platform/pages/page_render.h"
#include "platform/picture/picture.h"
#include "platform/storage/open_mode.h"
#include "platform/values/calendar.h"
#include "platform/values/value.h"
#include "reports/file/template_file.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"
#include "support/answers.h"
#include "support/data_folder.h"
#include "support/report_settings.h"

namespace vesk::test {
namespace {

// Runs the shipped templates through reading from text, writing into a folder, loading back,
// evaluating their formulas and drawing them on a page. The fixture's helpers read a template's
// text into a formatter, load a written file and save a drawn page as a picture. The writing tests
// compare what WriteShippedTemplates leaves in a temporary folder with the texts or with the built
// resources. The layout tests skip the files: they bind sample values, work out what each frame
// prints, collect those texts in drawing order and check captions and their neighbours by position
// in that list. Names have to be bound before a frame's formula is evaluated.
class ShippedTemplatesTest : public ReportSettingsTest {
protected:
    // Callers run ReportInit on `f` first. A failed open skips LoadReport through the short
    // circuit, and the files are closed on either outcome, so a later test step can replace or
    // delete them.
    bool load(ReportFormatter& f, const QString& file) {
        f.FILENAME = file;
        const bool ok = OpenReportFiles(f, storage::SharedReadOnly) && LoadReport(f);
        CloseReportFiles(f);
        return ok;
    }

    // The shipped template's own text read into `f`; false when the resource or its text does
    // not read.
    static bool readShipped(const ShippedTemplate& t, ReportFormatter& f) {
        // No error text is asked for here, so a caller sees just false; EveryTextReadsWithoutFault
        // is the test that reports the reader's message.
        QFile source(t.resource);
        if (!source.open(QIODevice::ReadOnly)) return false;
        f.ReportInit();
        return ReadTemplateText(QString::fromUtf8(source.readAll()), f);
    }

    // The page drawn on A4 at 96 dpi, saved as `picture` in VESK_LOOK_DIR when that is set (to
    // look at), else in the test's folder.
    void savePicture(const pages::PageImage& page, const char* picture) {
        // A4 is 210 x 297 mm: 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 = 1122.5, rounded up to
        // 794 x 1123.
        QImage image(794, 1123, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so the sheet has to be filled before anything is
        // drawn on it.
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved; a painter still active
            // on the image could leave drawing unfinished.
            QPainter painter(&image);
            pages::renderPage(page, painter, QRectF(0, 0, image.width(), image.height()));
        }
        // QImage::save makes no folders, so a folder named in the variable has to exist already,
        // or the expectation below fails.
        const QString out = qEnvironmentVariableIsSet("VESK_LOOK_DIR")
                                ? qEnvironmentVariable("VESK_LOOK_DIR")
                                : folder_.path();
        EXPECT_TRUE(image.save(out + u'/' + QString::fromLatin1(picture)));
    }

    // GoogleTest builds a new fixture object for each test, so several tests can use the same
    // subfolder name "Template" without meeting each other's files.
    DataFolder folder_;
};

TEST_F(ShippedTemplatesTest, EveryTextReadsWithoutFault) {
    // A resource that does not open ends the whole test, while a text that does not read is
    // reported with its message and the loop goes on to the next template.
    for (const ShippedTemplate& t : ShippedTemplates()) {
        QFile source(t.resource);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << t.resource.toStdString();
        ReportFormatter f;
        f.ReportInit();
        QString error;
        EXPECT_TRUE(ReadTemplateText(QString::fromUtf8(source.readAll()), f, &error))
            << t.resource.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(f.REPORTTYPE, t.kind);
        EXPECT_FALSE(f.OBJECTS.empty());
    }
}

TEST_F(ShippedTemplatesTest, TheReaderNamesTheFaultyLine) {
    // Each pair is a small faulty text and the exact message expected for it, line number
    // included.
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"report kind=\"F:Vesk\"\nframe x=1 | a", "line 2: a frame before any band"},
        {"report kind=\"F:Vesk\"\nband type=middle", "line 2: unknown band type"},
        {"# note\nband type=detail height=ten", "line 2: height is not a number"},
        {"band type=detail\nframe align=upward | a", "line 2: unknown alignment"},
        {"band type=detail\nsomething else", "line 2: unknown line"},
        {"variable type=sum | VES:SUMMA1", "line 1: a variable needs a name and a known type"},
    };
    for (const Case& c : cases) {
        ReportFormatter f;
        f.ReportInit();
        // The message is compared whole, so rewording an error in the reader means changing the
        // table above as well.
        QString error;
        EXPECT_FALSE(ReadTemplateText(QString::fromUtf8(c.text), f, &error)) << c.text;
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.text;
    }
}

TEST_F(ShippedTemplatesTest, TheReaderTakesQuotedWordsAndTheLaterOfTwoSettings) {
    // Each case is a single report line; its kind stays the same throughout, so the name setting
    // is what varies.
    struct Case {
        const char* line;
        const char* name;
    };
    // Quotes may open in the middle of a word and keep the blanks inside them: a" b"c gives "a
    // bc". Within quotes a doubled quote stands for one, so """x""" reads as an opening quote, a
    // quote mark, x, a quote mark and the closing quote. Blanks and tabs both separate settings, a
    // repeated setting replaces the earlier one (a, then b, gives b), and "" gives an empty name.
    const Case cases[] = {
        {"report kind=F:Vesk name=\"Платежное поручение\"", "Платежное поручение"},
        {"report kind=F:Vesk name=a\" b\"c", "a bc"},
        {"report kind=F:Vesk name=\"\"\"x\"\"\"", "\"x\""},
        {"report   kind=F:Vesk\tname=a name=b", "b"},
        {"report kind=F:Vesk name=\"\"", ""},
    };
    for (const Case& c : cases) {
        ReportFormatter f;
        f.ReportInit();
        ASSERT_TRUE(ReadTemplateText(QString::fromUtf8(c.line), f)) << c.line;
        EXPECT_EQ(f.REPORTTYPE, QStringLiteral("F:Vesk")) << c.line;
        EXPECT_EQ(f.REPORTNAME, QString::fromUtf8(c.name)) << c.line;
    }
}

TEST_F(ShippedTemplatesTest, AreWrittenIntoAnEmptyFolderAndLoadBackWithTheirKind) {
    const QString folder = folder_.file(QStringLiteral("Template"));
    // The return value is the number of templates written by this call, so a new folder yields the
    // full count.
    EXPECT_EQ(WriteShippedTemplates(folder), int(ShippedTemplates().size()));
    for (const ShippedTemplate& t : ShippedTemplates()) {
        SCOPED_TRACE(t.fileName.toStdString());
        // `text` holds the template as read straight from its text and serves as the expected
        // side; `f` holds what came back from the written file.
        ReportFormatter text;
        ASSERT_TRUE(readShipped(t, text));

        ReportFormatter f;
        f.ReportInit();
        ASSERT_TRUE(load(f, QDir(folder).filePath(t.fileName)));
        // Loaded strings are trimmed before comparing, so blanks that storage adds at the end do
        // not count as a difference. The text's own FILTER is not trimmed, so a filter with outer
        // blanks in a template text would fail here.
        EXPECT_EQ(f.REPORTTYPE.trimmed(), t.kind);
        EXPECT_EQ(f.FILTER.trimmed(), text.FILTER);
        // Equal sizes are asserted, not just expected, because the loop below indexes both lists
        // with the same counter.
        ASSERT_EQ(f.BANDS.size(), text.BANDS.size());
        ASSERT_EQ(f.OBJECTS.size(), text.OBJECTS.size());
        for (std::size_t i = 0; i < f.OBJECTS.size(); ++i) {
            EXPECT_EQ(f.OBJECTS[i]->CONTENTS.trimmed(), text.OBJECTS[i]->CONTENTS.trimmed());
            EXPECT_EQ(f.OBJECTS[i]->XPOSITION, text.OBJECTS[i]->XPOSITION);
            EXPECT_EQ(f.OBJECTS[i]->HEIGHT, text.OBJECTS[i]->HEIGHT);
        }
        EXPECT_EQ(f.Variables().size(), text.Variables().size());
    }
}

// The program carries each template as the build wrote it from its text, and
// a new folder gets exactly those files; one written from the text again
// reads back the same.
TEST_F(ShippedTemplatesTest, AFirstStartPutsTheTemplatesTheBuildWroteFromTheirTexts) {
    const QString folder = folder_.file(QStringLiteral("Template"));
    ASSERT_EQ(WriteShippedTemplates(folder), int(ShippedTemplates().size()));
    for (const ShippedTemplate& t : ShippedTemplates()) {
        SCOPED_TRACE(t.fileName.toStdString());
        // `built` is the file carried inside the program, `written` the one placed in the folder.
        QFile built(BuiltTemplateResource(t)), written(QDir(folder).filePath(t.fileName));
        ASSERT_TRUE(built.open(QIODevice::ReadOnly));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of both files.
        EXPECT_TRUE(built.readAll() == written.readAll());

        // The second copy goes beside the Template folder under another name, so it does not
        // overwrite the file it is compared with.
        const QString again = folder_.file(QStringLiteral("again_") + t.fileName);
        ASSERT_TRUE(WriteShippedFromText(t, again));
        ReportFormatter a, b;
        a.ReportInit();
        b.ReportInit();
        ASSERT_TRUE(load(a, written.fileName()));
        ASSERT_TRUE(load(b, again));
        // Both sides went through the same writing and loading, so fields are compared as they
        // are, without trimming. The files themselves are not compared byte for byte; the loaded
        // fields are.
        EXPECT_EQ(a.REPORTTYPE, b.REPORTTYPE);
        EXPECT_EQ(a.FILTER, b.FILTER);
        EXPECT_EQ(a.PAPERWIDTH, b.PAPERWIDTH);
        EXPECT_EQ(a.PAPERHEIGHT, b.PAPERHEIGHT);
        ASSERT_EQ(a.BANDS.size(), b.BANDS.size());
        for (std::size_t i = 0; i < a.BANDS.size(); ++i) {
            // Band ids are part of the comparison, so writing the same text twice has to give the
            // same ids.
            EXPECT_EQ(a.BANDS[i]->BANDID, b.BANDS[i]->BANDID);
            EXPECT_EQ(a.BANDS[i]->BANDEXPRESSION, b.BANDS[i]->BANDEXPRESSION);
        }
        ASSERT_EQ(a.OBJECTS.size(), b.OBJECTS.size());
        // All four sides of each frame are checked here, where the test against the text checks
        // just the x position and the height.
        for (std::size_t i = 0; i < a.OBJECTS.size(); ++i) {
            EXPECT_EQ(a.OBJECTS[i]->CONTENTS, b.OBJECTS[i]->CONTENTS);
            EXPECT_EQ(a.OBJECTS[i]->XPOSITION, b.OBJECTS[i]->XPOSITION);
            EXPECT_EQ(a.OBJECTS[i]->YPOSITION, b.OBJECTS[i]->YPOSITION);
            EXPECT_EQ(a.OBJECTS[i]->WIDTH, b.OBJECTS[i]->WIDTH);
            EXPECT_EQ(a.OBJECTS[i]->HEIGHT, b.OBJECTS[i]->HEIGHT);
        }
        EXPECT_EQ(a.Variables().size(), b.Variables().size());
    }
}

// A start broken off after `written` templates (killed, or the disk full),
// the next template left as such a start leaves it: the next start writes
// what is missing or unreadable, and all five load.
TEST_F(ShippedTemplatesTest, AStartBrokenOffIsCompletedAtTheNextStart) {
    // States of the next template: no file; tables created but holding no report; the first half
    // of a good file; a leftover ".$$$" file beside a missing template; or a write that could not
    // succeed.
    enum class Left { Missing, TablesOnly, Truncated, Temporary, WriteFailed };
    // `written` counts finished templates in the order of ShippedTemplates(), and all[written] is
    // the broken one. It therefore has to stay below the number of templates: with five of them, 4
    // means that the last one is broken.
    const struct {
        int written;
        Left left;
    } cases[] = {{0, Left::TablesOnly}, {1, Left::WriteFailed}, {2, Left::Truncated},
                 {3, Left::Temporary},  {4, Left::Missing},     {4, Left::TablesOnly}};
    // This folder is a complete set from which the cases copy their finished templates and the
    // half file.
    const QString whole = folder_.file(QStringLiteral("Whole"));
    ASSERT_EQ(WriteShippedTemplates(whole), int(ShippedTemplates().size()));
    const auto& all = ShippedTemplates();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.written << " written, then " << int(c.left));
        // Every case gets a folder of its own, Template1, Template2 and so on, so what one case
        // leaves behind cannot count as written in the next.
        const QDir dir(folder_.file(QStringLiteral("Template%1").arg(++n)));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        for (int i = 0; i < c.written; ++i)
            ASSERT_TRUE(
                QFile::copy(QDir(whole).filePath(all[i].fileName), dir.filePath(all[i].fileName)));
        // The path of the template at which the start broke off; each branch below puts it into
        // its state.
        const QString next = dir.filePath(all[c.written].fileName);
        switch (c.left) {
            case Left::Missing:
                break;
            case Left::TablesOnly: {  // made, never filled
                ReportFormatter f;
                // CreateReportFiles makes the files named by FILENAME, and nothing is saved into
                // them before they are closed, so the file exists but holds no report to load.
                f.ReportInit();
                f.FILENAME = next;
                ASSERT_TRUE(CreateReportFiles(f));
                CloseReportFiles(f);
                break;
            }
            case Left::Truncated: {
                QFile source(QDir(whole).filePath(all[c.written].fileName));
                QFile cut(next);
                // Both QFile objects go out of scope at the end of this block, which flushes the
                // half file to disk before the next start looks at it.
                ASSERT_TRUE(source.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
                cut.write(source.read(source.size() / 2));
                break;
            }
            case Left::Temporary: {
                // The junk stands under the temporary name while the template itself is missing.
                // The file count at the end of the loop shows that the next start has to get rid
                // of this leftover.
                QFile temporary(next + QStringLiteral(".$$$"));
                ASSERT_TRUE(temporary.open(QIODevice::WriteOnly));
                temporary.write(QByteArray(700, 'x'));
                break;
            }
            // A folder with a subfolder x takes the temporary name, so no file can be created
            // there. This case runs a first start that fails on one template, then clears the way
            // for the second start below.
            case Left::WriteFailed: {
                // Nothing can be made where the template's new file goes.
                ASSERT_TRUE(dir.mkpath(all[c.written].fileName + QStringLiteral(".$$$/x")));
                Answers answers;
                // The failed write shows a message, and this queued OK answers it; the count below
                // checks that there is one message and no more.
                answers.push(Button::OK);
                // The other missing templates are still written after the failure: with 5
                // templates and 1 already there, 5 - 1 - 1 = 3.
                EXPECT_EQ(WriteShippedTemplates(dir.path()), int(all.size()) - c.written - 1);
                EXPECT_EQ(answers.shown().size(), 1);
                EXPECT_FALSE(QFileInfo::exists(next));
                // The blocking folder has to go before the second start, which would otherwise
                // fail on the same template again.
                ASSERT_TRUE(QDir(next + QStringLiteral(".$$$")).removeRecursively());
                break;
            }
        }
        Answers none;  // any message fails the test
        // Unreadable files count as missing: with 2 finished and the third cut in half, 5 - 2 = 3
        // are written. After a failed write the first start has already written the others, so one
        // is left.
        EXPECT_EQ(WriteShippedTemplates(dir.path()),
                  c.left == Left::WriteFailed ? 1 : int(all.size()) - c.written);
        for (const ShippedTemplate& t : all) {
            ReportFormatter f;
            f.ReportInit();
            EXPECT_TRUE(load(f, dir.filePath(t.fileName))) << t.fileName.toStdString();
            EXPECT_EQ(f.REPORTTYPE.trimmed(), t.kind);
            // Being able to open the file is not enough; the bands show that a report was really
            // loaded from it.
            EXPECT_FALSE(f.BANDS.empty()) << t.fileName.toStdString();
        }
        // No file but the templates (and the driver's lock file).
        QStringList files = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // removeOne does nothing when the lock file is absent, so the count holds either way. A
        // remaining ".$$$" file or folder would make it too high.
        files.removeOne(QStringLiteral("vesk.lck"));
        EXPECT_EQ(files.size(), int(all.size())) << files.join(u' ').toStdString();
    }
}

// The order and request templates become the main forms of their lists, as
// if the user had chosen them, unless a main form is named already.
TEST_F(ShippedTemplatesTest, TheOrderAndRequestTemplatesBecomeTheMainFormsWhereNoneIsNamed) {
    // ProgramIniPath is a global, so the guard copies its old value before the next line changes
    // it and puts it back on every way out, including the early return of a failed ASSERT.
    const auto restore = qScopeGuard([ini = ProgramIniPath] { ProgramIniPath = ini; });
    ProgramIniPath = folder_.file(QStringLiteral("vesk.ini"));
    // The default "-" shows that a key is absent and keeps that apart from a key stored with an
    // empty value.
    const auto key = [](const char* section, const char* name) {
        return getIni(QString::fromLatin1(section), QString::fromLatin1(name), u"-",
                      ProgramIniPath);
    };
    // The request list already names a main form, so all three of its keys have to come through
    // unchanged, QUERY staying 0 as well. The order list has no section yet and is filled in.
    putIni(u"DEFTREB", u"ReportFileName", u"mine.rpt", ProgramIniPath);
    putIni(u"DEFTREB", u"ReportSearchPath", u".\\Own", ProgramIniPath);
    putIni(u"DEFTREB", u"QUERY", u"0", ProgramIniPath);
    const QString folder = folder_.file(QStringLiteral("Template"));
    EXPECT_EQ(WriteShippedTemplates(folder), int(ShippedTemplates().size()));
    EXPECT_EQ(key("DEFVESK", "ReportFileName"), QStringLiteral("vesk.rpt"));
    // The search path is stored as the very folder passed in, not as a path relative to the
    // program.
    EXPECT_EQ(key("DEFVESK", "ReportSearchPath"), folder);
    EXPECT_EQ(key("DEFVESK", "QUERY"), QStringLiteral("1"));
    EXPECT_EQ(key("DEFTREB", "ReportFileName"), QStringLiteral("mine.rpt"));
    EXPECT_EQ(key("DEFTREB", "ReportSearchPath"), QStringLiteral(".\\Own"));
    EXPECT_EQ(key("DEFTREB", "QUERY"), QStringLiteral("0"));

    // A start broken off before it named them names them at the next.
    deleteIniSection(u"DEFVESK", ProgramIniPath);
    // Nothing is left to write, hence 0, yet the main form is named again: naming depends on the
    // missing key, not on whether this call wrote a file.
    EXPECT_EQ(WriteShippedTemplates(folder), 0);
    EXPECT_EQ(key("DEFVESK", "ReportFileName"), QStringLiteral("vesk.rpt"));
    // A folder of the user's own names nothing.
    deleteIniSection(u"DEFVESK", ProgramIniPath);
    // An empty file under a name of the user's is enough to make the folder count as the user's
    // own, even though all shipped templates are still in it.
    QFile own(QDir(folder).filePath(QStringLiteral("mine.rpt")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    EXPECT_EQ(WriteShippedTemplates(folder), 0);
    // The section deleted above stays absent, so the default comes back.
    EXPECT_EQ(key("DEFVESK", "ReportFileName"), QStringLiteral("-"));
}

// Unlike a folder with part of the shipped set, which is completed, a folder holding a foreign
// template gets no files at all. The file has no content, so its presence alone decides.
TEST_F(ShippedTemplatesTest, AFolderThatHoldsATemplateIsLeftAsItIs) {
    const QString folder = folder_.file(QStringLiteral("Own"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile own(QDir(folder).filePath(QStringLiteral("mine.rpt")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    EXPECT_EQ(WriteShippedTemplates(folder), 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("mine.rpt")});
}

// What a print run binds, with the values of one order.
void bindSampleDocument(const QString& prefix) {
    // Dates are day numbers, and the four kinds of date differ, so a box that takes the wrong
    // field shows a wrong day. Their days and months have one digit, which makes the leading zeros
    // visible. Fields with an empty string stand for boxes that print blank. SPROP begins with a
    // blank, which the layout test trims before looking it up.
    QList<QPair<QString, Value>> values{
        {QStringLiteral("VES:USLOVIE_OPL"), Value(QStringLiteral("с акцептом"))},
        {QStringLiteral("VES:SROK_AKZ"), Value(qint64(dayNumber(2027, 1, 9)))},
        {QStringLiteral("VES:DATE_OTS"), Value(qint64(dayNumber(2027, 1, 3)))},
        {QStringLiteral("VES:NOM"), Value(qint64(125))},
        {QStringLiteral("VES:DATA"), Value(qint64(dayNumber(2027, 1, 4)))},
        {QStringLiteral("VES:DATE_POL"), Value(qint64(dayNumber(2027, 1, 7)))},
        {QStringLiteral("VES:VID_VESKEG"), Value(QStringLiteral("электронно"))},
        {QStringLiteral("VES:PRIM"),
         Value(QStringLiteral("Оплата по счету № 17 от 01.03.2024 за поставку "
                              "оборудования. В том числе НДС 20% - 205-76"))},
        {QStringLiteral("VES:VID_OPL"), Value(QStringLiteral("01"))},
        {QStringLiteral("VES:NAZ_VE"), Value(QString())},
        {QStringLiteral("VES:KOD"), Value(QString())},
        {QStringLiteral("VES:OCHER_VESK"), Value(QStringLiteral("5"))},
        {QStringLiteral("VES:REZ_POLE"), Value(QString())},
        {QStringLiteral("SUMMA"), Value(QStringLiteral("1234-56"))},
        {QStringLiteral("SPROP"),
         Value(QStringLiteral(" Одна тысяча двести тридцать четыре рубля 56 копеек"))},
        {QStringLiteral("CurrentRec"), Value(qint64(125))},
        {QStringLiteral("AORG:NAME"), Value(QStringLiteral("ООО «Ромашка»"))},
        {QStringLiteral("AORG:INN"), Value(QStringLiteral("7701234567"))},
        {QStringLiteral("AORG:R_C"), Value(QStringLiteral("40702810400000001234"))},
        {QStringLiteral("AORG:BANK"), Value(QStringLiteral("ПАО СБЕРБАНК г. Москва"))},
        {QStringLiteral("AORG:BIK"), Value(QStringLiteral("044525225"))},
        {QStringLiteral("AORG:K_C"), Value(QStringLiteral("30101810400000000225"))},
        {QStringLiteral("ORG:NAME"), Value(QStringLiteral("АО «Поставщик оборудования»"))},
        {QStringLiteral("ORG:INN"), Value(QStringLiteral("7812345678"))},
        {QStringLiteral("ORG:R_C"), Value(QStringLiteral("40702810900000005678"))},
        {QStringLiteral("ORG:BANK"), Value(QStringLiteral("АО «АЛЬФА-БАНК» г. Москва"))},
        {QStringLiteral("ORG:BIK"), Value(QStringLiteral("044525593"))},
        {QStringLiteral("ORG:K_C"), Value(QStringLiteral("30101810200000000593"))},
    };
    for (auto& [name, value] : values) {
        // mid(3) keeps the colon: with prefix TRB, "VES:NOM" becomes "TRB" + ":NOM". Names in
        // other groups, such as ORG and AORG, stay as written.
        if (name.startsWith(QLatin1String("VES:"))) name = prefix + name.mid(3);
        // The value is captured by copy because the list is local and gone by the time a formula
        // asks for it.
        bindVariable(name, [value] { return value; });
    }
}

// What a frame prints: its text, or its formula's value in its picture.
QString printed(const ReportFrame& fr) {
    const QString contents = fr.CONTENTS.trimmed();
    if (!contents.startsWith(u'=')) return contents;
    // The leading "=" marks a formula and is not part of it, so evaluation starts at the second
    // character. An evaluation error is recorded as a failure, but the function still returns, so
    // the remaining frames are checked too.
    const Evaluation e = evaluate(contents.mid(1));
    EXPECT_EQ(e.errorCode, 0) << contents.toStdString() << ": " << e.errorText.toStdString();
    // Without a picture the value prints in its plain text form. The picture is trimmed just for
    // this test and reaches format as stored.
    return fr.PICTURE.trimmed().isEmpty() ? e.value.toString() : format(e.value, fr.PICTURE);
}

// The names each kind's print run binds for its templates.
QStringList boundNamesOf(const QString& kind) {
    // These lists are kept by hand. When a print run starts or stops binding a name, the matching
    // list has to follow, or the formula test checks against the wrong set.
    const QStringList orgFields{"ID_ORG", "NAME", "ADRESS", "INN",  "R_C",   "BANK",
                                "K_C",    "BIK",  "BIK1",   "OKPO", "OKONX", "DOP_SVED"};
    const QStringList currency{"VAL:NAME_VAL", "VAL:CEL_1", "VAL:CEL_2", "VAL:CEL_3",
                               "VAL:SOT_1",    "VAL:SOT_2", "VAL:SOT_3"};
    const QStringList period{"BEGINDATE", "ENDDATE", "baseval", "FROM_ORG",
                             "ID_ORG",    "TO_ORG",  "ID_AORG"};
    // The order's fields lack ID_ORG, ID_VAL and ID_SELF, which the request's list includes; the
    // register of orders therefore adds them separately further down.
    const QStringList order{"NOM",     "DATA",   "VID_VESKEG", "SUMMA1",     "PRIM",    "DATE_POL",
                            "VID_OPL", "NAZ_VE", "KOD",        "OCHER_VESK", "REZ_POLE"};
    const QStringList request{"NOM",      "DATA",      "VID_VESKEG", "USLOVIE_OPL", "SROK_AKZ",
                              "SUMMA1",   "ID_ORG",    "ID_VAL",     "PRIM",        "DATE_OTS",
                              "DATE_POL", "ID_SELF",   "VID_OPL",    "NAZ_VE",      "KOD",
                              "REZ_POLE", "OCHER_VESK"};
    QStringList names;
    // Joins a group and its fields, so "ORG" with "NAME" gives "ORG:NAME".
    const auto prefixed = [&](const QString& prefix, const QStringList& fields) {
        for (const QString& f : fields) names << prefix + u':' + f;
    };
    prefixed("ORG", orgFields);
    // The directory ends here: it gets no AORG or currency names, so a formula using one of those
    // fails for this kind.
    if (kind == "F:Print:Org") return names << "ORG:self" << period;
    prefixed("AORG", orgFields);
    names << currency;
    // A single document gets its number and amount names but neither the period nor the register
    // names, which are added below this branch.
    if (kind == "F:Vesk" || kind == "F:Treb") {
        prefixed(kind == "F:Vesk" ? "VES" : "TRB", kind == "F:Vesk" ? order : request);
        return names << "CurrentRec"
                     << "SUMMA"
                     << "SPROP";
    }
    names << "VAL:ID_VAL" << period << "DATA_REESTR"
          << "NOM_REESTR";
    if (kind == "F:VE:Reestr") {
        prefixed("VES", order);
        return names << "VES:ID_ORG"
                     << "VES:ID_VAL"
                     << "VES:ID_SELF";
    }
    // A kind that matched no branch above also arrives here and gets the names of the request
    // register, so a new kind of template needs a branch of its own.
    prefixed("TRB", request);
    return names << "SUMMA_REESTR";
}

// Every formula, filter and total of every shipped template evaluates with
// no more than what its run binds, the engine's own names and its variables.
TEST_F(ShippedTemplatesTest, FormulasUseOnlyTheNamesTheirRunBinds) {
    for (const ShippedTemplate& t : ShippedTemplates()) {
        SCOPED_TRACE(t.kind.toStdString());
        ReportFormatter f;
        ASSERT_TRUE(readShipped(t, f));
        // The scope is opened inside the loop and before the first bind, so each template is tried
        // with the names of its own kind.
        BindScope scope;
        // Every name yields 1. The test is about whether names resolve and formulas evaluate
        // without an error, not about their results.
        for (const QString& name : boundNamesOf(t.kind))
            bindVariable(name, [] { return Value(qint64(1)); });
        for (const char* builtIn :
             {"Report_Title", "Record_Counter", "Page_Counter", "Total_Of_Pages"})
            bindVariable(QString::fromLatin1(builtIn), [] { return Value(qint64(1)); });
        // Frames may refer to a template's totals by FIELDNAME, so those names are bound from the
        // template itself.
        for (const ReportTotal* v : f.Variables())
            bindVariable(v->FIELDNAME, [] { return Value(qint64(1)); });
        bindProcedure(QStringLiteral("RusMany"), 1,
                      [](const QStringList&) { return Value(QStringLiteral(" Один рубль")); });
        // Calc_Total is offered to this one kind; a call to it from another template counts as an
        // error.
        if (t.kind == "F:TR:Reestr")
            bindProcedure(QStringLiteral("Calc_Total"), 1,
                          [](const QStringList&) { return Value(QStringLiteral("1")); });

        // Gathers the filter, the frames that begin with "=" (without that sign) and the
        // expression each variable totals. Plain caption frames are left out.
        QStringList formulas{f.FILTER};
        for (const auto& fr : f.OBJECTS)
            if (fr->CONTENTS.trimmed().startsWith(u'=')) formulas << fr->CONTENTS.trimmed().mid(1);
        for (const ReportTotal* v : f.Variables()) formulas << v->FIELDTOTOTAL;
        for (const QString& formula : formulas) {
            // A template may have no filter, and a variable may have no expression to total.
            if (formula.isEmpty()) continue;
            const Evaluation e = evaluate(formula);
            EXPECT_EQ(e.errorCode, 0) << formula.toStdString() << ": " << e.errorText.toStdString();
        }
    }
}

TEST_F(ShippedTemplatesTest, TheOrderAndTheRequestLayOutAsTheBankForms) {
    struct Case {
        const char* resource;
        const char* prefix;
        const char* picture;
        std::vector<const char*> boxes;
        // What the frame `offset` frames from a caption prints: the dates
        // with two-digit days and months, the boxes the bank fills blank.
        std::vector<std::tuple<const char*, int, const char*>> beside;
    };
    // Captions and values that both forms have to print. A match needs the whole trimmed text of a
    // frame, so "Дата" is not satisfied by a longer caption that begins with it.
    const std::vector<const char*> common{"Поступ. в банк плат.",
                                          "Дата",
                                          "Вид платежа",
                                          "Сумма прописью",
                                          "КПП",
                                          "Плательщик",
                                          "Банк плательщика",
                                          "БИК",
                                          "Сч. №",
                                          "Банк получателя",
                                          "Получатель",
                                          "Сумма",
                                          "Вид оп.",
                                          "Очер. плат.",
                                          "Назначение платежа",
                                          "Подписи",
                                          "М.П.",
                                          "1234-56",
                                          "125",
                                          "Одна тысяча двести тридцать четыре рубля 56 копеек"};
    // The payer's INN has to stay last in each list of boxes, because the check at the end of the
    // loop takes it with back(). The payer is AORG on the order and ORG on the request, so the two
    // forms expect different numbers. An offset of -1 means the frame before the caption, 1 the
    // frame after it.
    const Case cases[] = {
        {":/templates/vesk.tpl.txt",
         "VES",
         "payment_order.png",
         {"Списано со сч. плат.", "ПЛАТЕЖНОЕ ПОРУЧЕНИЕ №", "0401060", "Отметки банка",
          // the payer is the own organization
          "ИНН 7701234567"},
         {{"Поступ. в банк плат.", -1, ""},
          {"Списано со сч. плат.", -1, ""},
          {"Дата", -1, "04.01.2027"},
          {"Срок плат.", 1, "07.01.2027"}}},
        {":/templates/treb.tpl.txt",
         "TRB",
         "payment_request.png",
         {"Окончание срока акцепта", "ПЛАТЕЖНОЕ ТРЕБОВАНИЕ №", "0401061", "Условие оплаты",
          "с акцептом", "Срок для акцепта", "Отметки банка получателя",
          "Дата отсылки (вручения) плательщику предусмотренных договором документов",
          // the payer is the counterparty
          "ИНН 7812345678"},
         {{"Поступ. в банк плат.", -1, ""},
          {"Окончание срока акцепта", -1, ""},
          {"Дата", -1, "04.01.2027"},
          {"Срок плат.", 1, "07.01.2027"},
          {"Срок для акцепта", 1, "09.01.2027"},
          {"Дата отсылки (вручения) плательщику предусмотренных договором документов", 1,
           "03.01.2027"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        QFile source(QString::fromLatin1(c.resource));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        ReportFormatter f;
        f.ReportInit();
        ASSERT_TRUE(ReadTemplateText(QString::fromUtf8(source.readAll()), f));
        // Bindings are made after the text is read and before the first frame is printed, since
        // printed() evaluates formulas at once.
        BindScope scope;
        bindSampleDocument(QString::fromLatin1(c.prefix));

        const PageScale scale{20, 20};
        pages::PageImage page;
        // `y` is the top of the next band on the page, in scaled units, and starts below the top
        // indent.
        int y = scale.vs(f.TOPINDENT);
        QStringList texts;
        // Each band is drawn once, in the template's own order. The order of FramesOf is also the
        // order of `texts`, which the offsets rely on, so moving a frame within a template can
        // change what stands beside a caption.
        for (const auto& band : f.BANDS) {
            const QPoint origin(scale.hs(f.LEFTINDENT + band->RECTANGLE->XPOSITION), y);
            for (ReportFrame* fr : f.FramesOf(*band)) {
                const QString text = printed(*fr);
                // The trimmed text is kept for the lookups, while the frame draws the text as it
                // was evaluated.
                texts << text.trimmed();
                fr->ShowOnPage(page, origin, scale, text);
            }
            y += scale.vs(band->RECTANGLE->HEIGHT);
        }
        std::vector<const char*> boxes = common;
        boxes.insert(boxes.end(), c.boxes.begin(), c.boxes.end());
        for (const char* box : boxes) EXPECT_TRUE(texts.contains(QString::fromUtf8(box))) << box;
        for (const auto& [caption, offset, text] : c.beside) {
            const qsizetype at = texts.indexOf(QString::fromUtf8(caption));
            // indexOf gives -1 for a caption that is not found; stopping here keeps the offset
            // from being applied to that.
            ASSERT_GE(at, 0) << caption;
            EXPECT_EQ(texts.value(at + offset), QString::fromUtf8(text)) << caption;
        }
        // The payer's INN stands on the payer's line, above the recipient's.
        EXPECT_LT(texts.indexOf(QString::fromUtf8(c.boxes.back())),
                  texts.indexOf(QStringLiteral("Получатель")));

        savePicture(page, c.picture);
    }
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

// A register laid out the way the engine stacks its bands: header, column
// heads, one detail per row, totals and the page footer; sample values in
// place of the run's.
TEST_F(ShippedTemplatesTest, TheRegistersAndTheDirectoryLayOutAsTables) {
    // `prefix` is the group the row's number, date and amount are bound under; `heads` are texts
    // that have to appear whole on the page.
    struct Case {
        const char* resource;
        const char* picture;
        const char* prefix;
        QStringList heads;
    };
    // The two registers differ in the counterparty's column: the recipient for orders, the payer
    // for requests. The directory has neither sums nor a total line.
    const Case cases[] = {
        {":/templates/ve_reestr.tpl.txt",
         "ve_reestr.png",
         "VES",
         {"Номер", "Дата", "Получатель", "ИНН", "Расчетный счет", "Сумма", "Итого:"}},
        {":/templates/tr_reestr.tpl.txt",
         "tr_reestr.png",
         "TRB",
         {"Номер", "Дата", "Плательщик", "ИНН", "Расчетный счет", "Сумма", "Итого:"}},
        {":/templates/org.tpl.txt",
         "org.png",
         "ORG",
         {"СПРАВОЧНИК ОРГАНИЗАЦИЙ", "Код", "Наименование", "Адрес", "Банк, корр. счет"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        QFile source(QString::fromLatin1(c.resource));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        ReportFormatter f;
        f.ReportInit();
        ASSERT_TRUE(ReadTemplateText(QString::fromUtf8(source.readAll()), f));
        // `row` is declared before the scope because the bound functions refer to it; locals are
        // destroyed in reverse order, so it outlives the scope.
        QHash<QString, Value> row;
        BindScope scope;
        const QString p = QString::fromLatin1(c.prefix) + u':';
        for (const QString& name : {p + "NOM",
                                    p + "DATA",
                                    p + "SUMMA1",
                                    QString("ORG:NAME"),
                                    QString("ORG:INN"),
                                    QString("ORG:R_C"),
                                    QString("ORG:ID_ORG"),
                                    QString("ORG:ADRESS"),
                                    QString("ORG:BANK"),
                                    QString("ORG:K_C"),
                                    QString("ORG:BIK"),
                                    QString("NOM_REESTR"),
                                    QString("DATA_REESTR"),
                                    QString("BEGINDATE"),
                                    QString("ENDDATE"),
                                    QString("VAL:NAME_VAL"),
                                    QString("AORG:NAME"),
                                    QString("AORG:INN"),
                                    QString("AORG:R_C"),
                                    QString("Total_Sum"),
                                    QString("Total_Count"),
                                    QString("Page_Counter"),
                                    QString("Total_Of_Pages"),
                                    QString("SUMMA_REESTR")})
            bindVariable(name, [&row, name] { return row.value(name, Value(QString())); });
        bindProcedure("RusMany", 1, [](const QStringList&) {
            return Value(QStringLiteral(" Три тысячи шестьсот рублей 00 копеек"));
        });
        // The argument picks the total: "KOL" gives the number of rows, anything else the amount.
        bindProcedure("Calc_Total", 1, [](const QStringList& a) {
            return Value(a.value(0) == "KOL" ? QStringLiteral("3") : QStringLiteral("3600.00"));
        });
        // The totals are fixed values, not summed from the rows: 3 rows of 1200 make 3600.00.
        // Changing the row loop means changing these, the words from RusMany and the answers of
        // Calc_Total. The row dates 81201 to 81203 lie within the period 81200 to 81229.
        row = {{"NOM_REESTR", Value(QStringLiteral("Р-17"))},
               {"DATA_REESTR", Value(qint64(81230))},
               {"BEGINDATE", Value(qint64(81200))},
               {"ENDDATE", Value(qint64(81229))},
               {"VAL:NAME_VAL", Value(QStringLiteral("Российский рубль"))},
               {"AORG:NAME", Value(QStringLiteral("ООО «Ромашка»"))},
               {"AORG:INN", Value(QStringLiteral("7701234567"))},
               {"AORG:R_C", Value(QStringLiteral("40702810400000001234"))},
               {"Total_Sum", Value(QStringLiteral("3600.00"))},
               {"Total_Count", Value(qint64(3))},
               {"Page_Counter", Value(qint64(1))},
               {"Total_Of_Pages", Value(qint64(1))},
               {"SUMMA_REESTR", Value(*Decimal::parse(u"3600.00"))}};

        const PageScale scale{20, 20};
        pages::PageImage page;
        int y = scale.vs(f.TOPINDENT);
        QStringList texts;
        // Draws one band at the current `y` and then moves `y` down by its height, so the order of
        // the calls is the order on the page.
        const auto show = [&](const ReportBand& band) {
            const QPoint origin(scale.hs(f.LEFTINDENT + band.RECTANGLE->XPOSITION), y);
            for (ReportFrame* fr : f.FramesOf(band)) {
                const QString text = printed(*fr);
                texts << text.trimmed();
                fr->ShowOnPage(page, origin, scale, text);
            }
            y += scale.vs(band.RECTANGLE->HEIGHT);
        };
        // Finds the first band of a type, or null when the template has none. The pointer belongs
        // to f.BANDS and is not to be deleted.
        const auto bandOf = [&](BandType t) -> const ReportBand* {
            for (const auto& b : f.BANDS)
                if (b->BANDTYPE == std::uint8_t(t)) return b.get();
            return nullptr;
        };
        // Headers are optional and skipped when absent. The same holds for the footers after the
        // rows.
        for (BandType t : {BandType::ReportHeader, BandType::PageHeader})
            if (const ReportBand* b = bandOf(t)) show(*b);
        const char* names[] = {"АО «Поставщик оборудования и комплектующих изделий»",
                               "ИП Иванов И. И.", "ООО «Вектор»"};
        for (int i = 0; i < 3; ++i) {
            // The row is filled before its band is shown, because formulas read it at that moment.
            // For i = 0 to 2 the numbers run 101 to 103 and the INN ends in 70 to 72, so the
            // printed rows can be told apart.
            row[p + "NOM"] = Value(qint64(101 + i));
            row[p + "DATA"] = Value(qint64(81201 + i));
            row[p + "SUMMA1"] = Value(Decimal(1200));
            row["ORG:ID_ORG"] = Value(qint64(11 + i));
            row["ORG:NAME"] = Value(QString::fromUtf8(names[i]));
            row["ORG:INN"] = Value(QStringLiteral("78123456%1").arg(70 + i));
            row["ORG:R_C"] = Value(QStringLiteral("4070281090000000567%1").arg(i));
            row["ORG:ADRESS"] = Value(QStringLiteral("г. Москва, ул. Ленина, д. %1").arg(i + 1));
            row["ORG:BANK"] = Value(QStringLiteral("ПАО СБЕРБАНК"));
            row["ORG:K_C"] = Value(QStringLiteral("30101810400000000225"));
            row["ORG:BIK"] = Value(QStringLiteral("044525225"));
            // The result is used without a null test, so each template listed in this test has to
            // have a detail band.
            show(*bandOf(BandType::Detail));
        }
        // The page footer follows right after the totals instead of at the bottom of the sheet,
        // since `y` simply runs on.
        for (BandType t : {BandType::ReportFooter, BandType::PageFooter})
            if (const ReportBand* b = bandOf(t)) show(*b);
        // Reached after all bands are drawn, so a head may come from any of them, as "Итого:" may
        // come from a footer.
        for (const QString& head : c.heads) EXPECT_TRUE(texts.contains(head)) << head.toStdString();

        savePicture(page, c.picture);
    }
}

}  // namespace
}  // namespace vesk::test
