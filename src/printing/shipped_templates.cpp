/*
 * Turns the text form of report templates into a ReportFormatter and keeps a folder stocked with
 * the template files made from it. parseLine cuts a line into keyword, settings, flags and text,
 * and Reader applies the lines in the order written: a frame goes to the band before it, and a
 * band takes its width from the page settings known so far. WriteShippedTemplates looks through
 * the folder, and for a template that is missing or does not read it first tries the file built
 * into the program, then the text. Usable document forms are finally entered in the configuration
 * file where their section names none.
 */
#include "printing/shipped_templates.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "platform/ini/ini.h"
#include "platform/storage/paths.h"
#include "platform/text/text.h"
#include "reports/file/template_file.h"
#include "reports/model/report_formatter.h"

namespace vesk {

namespace {

// A line's name=value settings in the order written; a name given twice
// takes the later value.
class Values {
public:
    void add(QString name, QString value) {
        entries_.emplace_back(std::move(name), std::move(value));
    }
    bool contains(QStringView name) const { return find(name) != nullptr; }
    // The fallback serves only a name that is absent: "align=" gives an empty value, which frame
    // then refuses as an unknown alignment.
    QString value(QStringView name, const QString& fallback = QString()) const {
        const QString* v = find(name);
        return v ? *v : fallback;
    }

private:
    // Searching from the back is what makes the later of two equal names win. The pointer leads
    // into entries_, so it holds only until the next add.
    const QString* find(QStringView name) const {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
    std::vector<std::pair<QString, QString>> entries_;
};

// One line: its keyword, its name=value settings and bare flags, and the
// text after " | ".
struct Line {
    QString keyword;
    Values values;
    QStringList flags;
    // Kept as written, blanks included; the methods that want it trimmed do so themselves.
    QString text;
    bool hasText = false;
};

// The words of `head` split at blanks; double quotes keep blanks inside a
// word and are dropped, and three in a row stand for one quote.
template <class Take>
void forEachWord(QStringView head, Take take) {
    // One buffer gathers every word; each is copied out at its end.
    QString word;
    word.reserve(head.size());
    const auto taken = [&] {
        // Passing `word` itself would share its data with the receiver, and the next += would have
        // to detach into a new buffer.
        take(QString(word.constData(), word.size()));
        word.truncate(0);
    };
    // Length of the run of quotes just before the current character. What a run means is known
    // only when it ends, so a single quote takes effect at the next other character.
    int quotes = 0;
    bool quoted = false;
    for (const QChar c : head) {
        if (c == u'"') {
            if (++quotes == 3) {
                quotes = 0;
                word += c;
            }
            continue;
        }
        // A run of one opens or closes quoting; a run of two cancels out, so name="" becomes the
        // word "name=". This stands before the blank test so that a blank after a closing quote
        // ends the word: name="A B" x=1 gives "name=A B" and "x=1".
        if (quotes == 1) quoted = !quoted;
        quotes = 0;
        if (!quoted && c.isSpace()) {
            if (!word.isEmpty()) taken();
        } else {
            word += c;
        }
    }
    // The last word has no blank after it. A quote left open runs to the end of the line and
    // yields one word.
    if (!word.isEmpty()) taken();
}

Line parseLine(QStringView raw) {
    Line line;
    QStringView head = raw;
    // The first " | " splits the line, even between quotes; later ones stay part of the text.
    const qsizetype bar = raw.indexOf(QLatin1String(" | "));
    if (bar >= 0) {
        head = raw.left(bar);
        line.text = raw.mid(bar + 3).toString();
        line.hasText = true;
    } else if (raw.trimmed().endsWith(u'|')) {
        // A bar at the very end introduces an empty text. It is cut off here, or it would be taken
        // for a flag.
        head = raw.trimmed().chopped(1);
        line.hasText = true;
    }
    bool first = true;
    forEachWord(head, [&](QString word) {
        if (first) {
            line.keyword = std::move(word);
            first = false;
            return;
        }
        // The split is at the first "=", so a value may hold further ones. A word that starts with
        // "=" has no name and counts as a flag.
        const qsizetype eq = word.indexOf(u'=');
        if (eq > 0)
            line.values.add(word.left(eq), word.mid(eq + 1));
        else
            line.flags << std::move(word);
    });
    return line;
}

// Applies parsed lines to one formatter. Between lines it carries the current band; within a line,
// problem_ lets a helper report a bad value without every caller having to check for it.
class Reader {
public:
    explicit Reader(ReportFormatter& f) : f_(f) {}

    bool read(const QString& text, QString* error) {
        const QList<QStringView> lines = QStringView(text).split(u'\n');
        for (int n = 0; n < lines.size(); ++n) {
            const QStringView raw = lines[n];
            const QStringView trimmed = raw.trimmed();
            // Skipped lines still count in n, so the number in an error message matches the text
            // as written.
            if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
            problem_.clear();
            const Line line = parseLine(raw);
            const bool ok = apply(line);
            // Both are tested because number() only notes its problem: "page width=abc" lets apply
            // return true and is still refused here. Reading stops at the first bad line, and what
            // earlier lines set stays in the formatter.
            if (!ok || !problem_.isEmpty()) {
                if (error)
                    *error =
                        QStringLiteral("line %1: %2")
                            .arg(n + 1)
                            .arg(problem_.isEmpty() ? QStringLiteral("unknown line") : problem_);
                return false;
            }
        }
        return true;
    }

private:
    int number(const Line& l, const QString& key, int fallback) {
        if (!l.values.contains(key)) return fallback;
        bool ok = false;
        const QString v = l.values.value(key);
        // Hexadecimal needs the lower-case prefix: 0x0000FF gives 255. A value that does not
        // parse, or does not fit an int, comes back as 0 with problem_ set, which makes read()
        // fail.
        const int n = v.startsWith(QLatin1String("0x")) ? v.mid(2).toInt(&ok, 16) : v.toInt(&ok);
        if (!ok) problem_ = QStringLiteral("%1 is not a number").arg(key);
        return n;
    }

    // `base` is a copy holding the defaults: a setting not given leaves its field alone, and the
    // flags can only add a style, not take one away.
    ReportFont font(const Line& l, ReportFont base) {
        if (l.values.contains(QStringLiteral("font")))
            base.NAME = l.values.value(QStringLiteral("font"));
        if (l.values.contains(QStringLiteral("name")))
            base.NAME = l.values.value(QStringLiteral("name"));
        base.SIZE = std::uint8_t(number(l, QStringLiteral("size"), base.SIZE));
        base.COLOR = number(l, QStringLiteral("colour"), base.COLOR);
        // The weight bits are cleared before 700 goes in, since OR-ing it onto another weight
        // would mix the two; the remaining style bits are kept.
        if (l.flags.contains(QStringLiteral("bold")))
            base.STYLE = (base.STYLE & ~ReportFont::WeightMask) | 700;
        if (l.flags.contains(QStringLiteral("italic"))) base.STYLE |= ReportFont::Italic;
        if (l.flags.contains(QStringLiteral("underline"))) base.STYLE |= ReportFont::Underline;
        return base;
    }

    // Carries out one line. Returning false with problem_ empty means the keyword is not known,
    // which read() reports as "unknown line".
    bool apply(const Line& l) {
        if (l.keyword == QLatin1String("report")) {
            f_.REPORTTYPE = l.values.value(QStringLiteral("kind"));
            f_.REPORTNAME = l.values.value(QStringLiteral("name"));
            // With a kind given the left side is true. Without one, the assignment fills problem_,
            // isEmpty() is then false, and so is the result.
            return !f_.REPORTTYPE.isEmpty() || (problem_ = QStringLiteral("no kind")).isEmpty();
        }
        if (l.keyword == QLatin1String("page")) {
            // Each field serves as its own fallback, so a page line changes only the measures it
            // names.
            f_.PAPERWIDTH = number(l, QStringLiteral("width"), f_.PAPERWIDTH);
            f_.PAPERHEIGHT = number(l, QStringLiteral("height"), f_.PAPERHEIGHT);
            f_.LEFTINDENT = number(l, QStringLiteral("left"), f_.LEFTINDENT);
            f_.RIGHTINDENT = number(l, QStringLiteral("right"), f_.RIGHTINDENT);
            f_.TOPINDENT = number(l, QStringLiteral("top"), f_.TOPINDENT);
            f_.BOTTOMINDENT = number(l, QStringLiteral("bottom"), f_.BOTTOMINDENT);
            f_.LANDSCAPEFLAG =
                std::uint8_t(number(l, QStringLiteral("landscape"), f_.LANDSCAPEFLAG));
            f_.DESKTOP.WIDTH = f_.PAPERWIDTH;
            f_.DESKTOP.HEIGHT = f_.PAPERHEIGHT;
            return true;
        }
        if (l.keyword == QLatin1String("font")) {
            f_.FONT = font(l, ReportFont{QString(), 0, 0, 400});
            return true;
        }
        if (l.keyword == QLatin1String("filter")) {
            f_.FILTER = l.text.trimmed();
            return true;
        }
        if (l.keyword == QLatin1String("band")) return band(l);
        if (l.keyword == QLatin1String("frame")) return frame(l);
        if (l.keyword == QLatin1String("variable")) return variable(l);
        return false;
    }

    bool band(const Line& l) {
        static const QHash<QString, BandType> types{
            {QStringLiteral("pageheader"), BandType::PageHeader},
            {QStringLiteral("reportheader"), BandType::ReportHeader},
            {QStringLiteral("groupbreak"), BandType::GroupBreak},
            {QStringLiteral("groupheader"), BandType::GroupHeader},
            {QStringLiteral("detail"), BandType::Detail},
            {QStringLiteral("groupfooter"), BandType::GroupFooter},
            {QStringLiteral("reportfooter"), BandType::ReportFooter},
            {QStringLiteral("pagefooter"), BandType::PageFooter}};
        // The names are matched exactly, in lower case. The check comes before AddBand, so an
        // unknown type adds no band.
        const auto type = types.constFind(l.values.value(QStringLiteral("type")));
        if (type == types.constEnd()) {
            problem_ = QStringLiteral("unknown band type");
            return false;
        }
        ReportBand& b = f_.AddBand(*type);
        b.RECTANGLE->XPOSITION = 0;
        // With width=420, left=30 and right=20 the band is 370 wide. It is worked out here once,
        // so a page line further down does not change bands already added.
        b.RECTANGLE->WIDTH = f_.PAPERWIDTH - f_.LEFTINDENT - f_.RIGHTINDENT;
        // A group break has height 0 whatever the line says; its height setting is not even read.
        b.RECTANGLE->HEIGHT =
            *type == BandType::GroupBreak ? 0 : number(l, QStringLiteral("height"), 20);
        b.BREAKLEVEL = std::uint8_t(number(l, QStringLiteral("level"), 0));
        b.PARENTID = number(l, QStringLiteral("parent"), 0);
        b.BANDEXPRESSION = l.text.trimmed();
        b.PAGEBEFORE = l.flags.contains(QStringLiteral("pagebefore"));
        b.PAGEAFTER = l.flags.contains(QStringLiteral("pageafter"));
        b.WITHPRIOR = l.flags.contains(QStringLiteral("withprior"));
        b.WITHNEXT = l.flags.contains(QStringLiteral("withnext"));
        // Frames on the following lines go into this band until the next band line.
        band_ = &b;
        return true;
    }

    bool frame(const Line& l) {
        if (!band_) {
            problem_ = QStringLiteral("a frame before any band");
            return false;
        }
        ReportFrame& fr = f_.AddFrame(*band_);
        fr.XPOSITION = number(l, QStringLiteral("x"), 0);
        fr.YPOSITION = number(l, QStringLiteral("y"), 0);
        fr.WIDTH = number(l, QStringLiteral("w"), 20);
        fr.HEIGHT = number(l, QStringLiteral("h"), 8);
        // One letter for each side, in any order: "lt" sets the left and top borders, and without
        // the setting there are none.
        const QString borders = l.values.value(QStringLiteral("borders"));
        fr.LEFTBORDER = borders.contains(u'l');
        fr.RIGHTBORDER = borders.contains(u'r');
        fr.TOPBORDER = borders.contains(u't');
        fr.BOTTOMBORDER = borders.contains(u'b');
        fr.LINEWIDTH = l.values.value(QStringLiteral("line"));
        fr.FILLCOLOR = number(l, QStringLiteral("fill"), -1);
        static const QHash<QString, int> h{{QStringLiteral("left"), 1},
                                           {QStringLiteral("centre"), 2},
                                           {QStringLiteral("right"), 3},
                                           {QStringLiteral("justify"), 4}};
        static const QHash<QString, int> v{{QStringLiteral("top"), 1},
                                           {QStringLiteral("middle"), 2},
                                           {QStringLiteral("bottom"), 3},
                                           {QStringLiteral("spread"), 4}};
        // A missing setting means left and top, while an unknown word gives 0, which no entry in
        // the tables uses; that is how the check below tells them apart. "center" is refused, as
        // the table has "centre".
        fr.ALIGNMENTH = std::uint8_t(
            h.value(l.values.value(QStringLiteral("align"), QStringLiteral("left")), 0));
        fr.ALIGNMENTV = std::uint8_t(
            v.value(l.values.value(QStringLiteral("valign"), QStringLiteral("top")), 0));
        if (!fr.ALIGNMENTH || !fr.ALIGNMENTV) {
            problem_ = QStringLiteral("unknown alignment");
            return false;
        }
        // Starts from a default ReportFont, not from the template's font line.
        fr.FONT = font(l, ReportFont{});
        fr.PICTURE = l.values.value(QStringLiteral("picture"));
        fr.SPLITENABLE = l.flags.contains(QStringLiteral("split"));
        fr.OFFSETLEFT = fr.OFFSETRIGHT = std::int16_t(number(l, QStringLiteral("offset"), 0));
        // Not trimmed, unlike the filter and the expressions: blanks after the separator are part
        // of what the frame holds.
        fr.CONTENTS = l.text;
        fr.NAME = l.values.value(QStringLiteral("name"));
        return true;
    }

    bool variable(const Line& l) {
        static const QHash<QString, TotalType> types{
            {QStringLiteral("sum"), TotalType::Sum},
            {QStringLiteral("average"), TotalType::Average},
            {QStringLiteral("count"), TotalType::Count},
            {QStringLiteral("minimum"), TotalType::Minimum},
            {QStringLiteral("maximum"), TotalType::Maximum},
            {QStringLiteral("evaluate"), TotalType::Evaluate}};
        const auto type = types.constFind(l.values.value(QStringLiteral("type")));
        // Both are checked before anything is created, so a refused line adds no variable.
        if (type == types.constEnd() || l.values.value(QStringLiteral("name")).isEmpty()) {
            problem_ = QStringLiteral("a variable needs a name and a known type");
            return false;
        }
        auto total = std::make_unique<ReportTotal>();
        total->FIELDNAME = l.values.value(QStringLiteral("name"));
        total->FIELDPICTURE = l.values.value(QStringLiteral("picture"));
        total->FIELDTOTOTAL = l.text.trimmed();
        total->TOTALTYPE = std::uint8_t(*type);
        total->EVALUATEON = number(l, QStringLiteral("on"), 0);
        total->RESETON = number(l, QStringLiteral("reset"), 0);
        // Ownership passes to the formatter; `total` is empty afterwards.
        f_.AddUserVariable(std::move(total));
        return true;
    }

    ReportFormatter& f_;
    // Null until the first band line, which is how frame() knows that it has nowhere to go. It
    // points at the object AddBand returned, which must stay in place while its frames are read.
    ReportBand* band_ = nullptr;
    QString problem_;
};

}  // namespace

bool ReadTemplateText(const QString& text, ReportFormatter& formatter, QString* error) {
    // The former template is cleared first, so it is gone even when reading fails; the formatter
    // then holds the lines before the bad one.
    formatter.ClearTemplate();
    return Reader(formatter).read(text, error);
}

bool WriteTemplateFile(ReportFormatter& formatter, const QString& file) {
    formatter.FILENAME = file;
    return SaveReportFile(formatter, file);
}

// Built at the first call and shared from then on. The file names must be in lower case, because
// WriteShippedTemplates compares them with lower-cased names from the folder.
const std::vector<ShippedTemplate>& ShippedTemplates() {
    static const std::vector<ShippedTemplate> all{
        {QStringLiteral("F:Vesk"), QStringLiteral("vesk.rpt"),
         QStringLiteral(":/templates/vesk.tpl.txt"), QStringLiteral("DEFVESK")},
        {QStringLiteral("F:Treb"), QStringLiteral("treb.rpt"),
         QStringLiteral(":/templates/treb.tpl.txt"), QStringLiteral("DEFTREB")},
        {QStringLiteral("F:VE:Reestr"), QStringLiteral("ve_reestr.rpt"),
         QStringLiteral(":/templates/ve_reestr.tpl.txt"), QString()},
        {QStringLiteral("F:TR:Reestr"), QStringLiteral("tr_reestr.rpt"),
         QStringLiteral(":/templates/tr_reestr.tpl.txt"), QString()},
        {QStringLiteral("F:Print:Org"), QStringLiteral("org.rpt"),
         QStringLiteral(":/templates/org.tpl.txt"), QString()},
    };
    return all;
}

bool WriteShippedFromText(const ShippedTemplate& t, const QString& file) {
    QFile source(t.resource);
    if (!source.open(QIODevice::ReadOnly)) return false;
    ReportFormatter f;
    f.ReportInit();
    // The file is written only when the whole text was read. The result is kept in a variable so
    // that ReportKill follows ReportInit on success and failure alike.
    const bool written =
        ReadTemplateText(QString::fromUtf8(source.readAll()), f) && WriteTemplateFile(f, file);
    f.ReportKill();
    return written;
}

QString BuiltTemplateResource(const ShippedTemplate& t) {
    return QStringLiteral(":/shipped/") + t.fileName;
}

namespace {

// Puts the file the build wrote from the template's text in the file's
// place: written whole beside it under the name a template being written
// takes, on the disk, then renamed over it, so a start broken off leaves the
// old file or none. False when the program carries none or it could not be
// put there.
bool putBuiltTemplate(const ShippedTemplate& t, const QString& file) {
    QFile built(BuiltTemplateResource(t));
    if (!built.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = built.readAll();
    // An empty resource counts as none, so the caller falls back to the text.
    if (bytes.isEmpty()) return false;
    // In the same folder as the target, so the rename stays within one file system and replaces
    // the old file in a single step.
    QFile out(file + QStringLiteral(".$$$"));
    // The order matters: flush hands Qt's buffer to the system, fdatasync brings the data to the
    // disk, and only then may the rename give it the final name. A short write, as on a full disk,
    // fails the size comparison.
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              out.write(bytes) == bytes.size() && out.flush() && ::fdatasync(out.handle()) == 0;
    out.close();
    // Not tried when an earlier step failed, so the old file stays as it was.
    ok = ok && std::rename(QFile::encodeName(out.fileName()).constData(),
                           QFile::encodeName(file).constData()) == 0;
    if (!ok) out.remove();
    return ok;
}

// The program carries each template written; one built without them (or one
// that cannot be put in place) writes it from its text.
bool writeShipped(const ShippedTemplate& t, const QString& file) {
    return putBuiltTemplate(t, file) || WriteShippedFromText(t, file);
}

// The lists print with the main form of their section; a section that names
// none gets the shipped form, as if the user had chosen it.
void makeMainFormWhereNone(const QString& section, const QString& fileName, const QString& folder) {
    const QString ini = clipRight(ProgramIniPath);
    // Both must be filled for the user's choice to stand. If either is blank, both are replaced
    // together, so a file name is not left paired with a folder it did not come with.
    if (!getIni(section, u"ReportFileName", u"", ini).trimmed().isEmpty() &&
        !getIni(section, u"ReportSearchPath", u"", ini).trimmed().isEmpty())
        return;
    putIni(section, QStringLiteral("ReportFileName"), fileName, ini);
    putIni(section, QStringLiteral("ReportSearchPath"), folder, ini);
    putIni(section, QStringLiteral("QUERY"), QStringLiteral("1"), ini);
}

}  // namespace

int WriteShippedTemplates(const QString& folder) {
    // The host path serves the file access here; `folder` in its given form is what goes into the
    // configuration file.
    const QString host = storage::hostPath(folder);
    QDir dir(host);
    // Without a folder nothing is written, and the configuration file is left alone too.
    if (!dir.exists() && !QDir().mkpath(host)) return 0;
    // The templates there by their names in lower case; one of the user's own
    // means the folder is the user's, and it is left as it is.
    QHash<QString, QString> present;
    for (const QString& name :
         dir.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files))
        present.insert(name.toLower(), name);
    for (const QString& name : present.keys()) {
        const auto& all = ShippedTemplates();
        // Runs to the end before the first write: a single foreign "my.rpt" gives 0 with nothing
        // changed, while "VESK.RPT" passes as vesk.rpt.
        if (std::none_of(all.begin(), all.end(),
                         [&](const ShippedTemplate& t) { return t.fileName == name; }))
            return 0;
    }
    // A start broken off while it wrote them (killed, or the disk full) left
    // some missing or unreadable: they are written now.
    TemplatePropertiesReader reader;
    int written = 0;
    for (const ShippedTemplate& t : ShippedTemplates()) {
        // Keeps the spelling found on the disk, so an unreadable "VESK.RPT" is replaced and does
        // not get a second "vesk.rpt" beside it.
        const QString file = dir.filePath(present.value(t.fileName, t.fileName));
        ProRecord properties;
        // A template that is there and reads is left untouched, whatever its content. The read is
        // tried only for files that were found.
        bool usable = present.contains(t.fileName) && reader.read(file, properties);
        // A failure here does not end the loop; the remaining templates still get their turn.
        if (!usable && writeShipped(t, file)) {
            usable = true;
            ++written;
        }
        // Also done for templates that were there before, but not for one that could not be
        // written, so the configuration is not pointed at a file that failed.
        if (usable && !t.mainFormSection.isEmpty())
            makeMainFormWhereNone(t.mainFormSection, present.value(t.fileName, t.fileName), folder);
    }
    // Counts new writes only: 0 also when all the templates were already in place.
    return written;
}

}  // namespace vesk
