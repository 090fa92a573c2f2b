/*
 * Converts stored page sizes, colours and fonts to and from the forms the dialogs show, and runs
 * the report's properties window. ReportProperties copies the formatter into a
 * ReportPropertiesRules; its event loop then carries texts between the window's boxes and that
 * copy, and the formatter is written only by save(), after check() came back blank. The colour and
 * font choosers keep no such copy: they write straight into the selected frame, the band or the
 * report as soon as a dialog is accepted, and then set MODIFIEDFLAG.
 */
#include "reports/editing/report_properties.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <cmath>

#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "reports/editing/frame_editing.h"
#include "reports/model/engine_helpers.h"
#include "reports/model/expression_check.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"
#include "ui_ReportProperties.h"

namespace vesk {

namespace {

const QString kSection = QStringLiteral("ReportPropertiesWindow");
const QString kDeskTop = QStringLiteral("DeskTop");

QString dtext(const char* english, const char* russian, const char* key,
              const QString& section = kDeskTop) {
    return LocalText(QString::fromUtf8(english), QString::fromUtf8(russian),
                     QString::fromLatin1(key), section);
}

// Red sits in the low byte and blue in the third, so 255 is pure red and 0xFF0000 pure blue.
QColor toColour(std::int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
// The result lies between 0 and 0xFFFFFF, so it can never collide with the -1 that
// chooseFrameColour tests for.
std::int32_t fromColour(const QColor& c) {
    return std::int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// STYLE packs the weight (under WeightMask) together with the flag bits. A weight of 0 counts as
// 400 and others are clamped, 50 to 100 for example; a SIZE of 0 leaves Qt's default size in
// place.
QFont toFont(const ReportFont& f) {
    QFont q(clipRight(f.NAME));
    if (f.SIZE) q.setPointSize(f.SIZE);
    const int weight = f.STYLE & ReportFont::WeightMask;
    q.setWeight(QFont::Weight(weight ? std::clamp(weight, 100, 900) : 400));
    q.setItalic(f.STYLE & ReportFont::Italic);
    q.setUnderline(f.STYLE & ReportFont::Underline);
    q.setStrikeOut(f.STYLE & ReportFont::StrikeOut);
    return q;
}
// The colour stays: the font dialog does not choose one.
void fromFont(const QFont& q, ReportFont& f) {
    f.NAME = q.family().left(32);
    // QFont::pointSize is -1 for a font sized in pixels; the clamp makes that 0, which toFont
    // takes as no size given.
    f.SIZE = std::uint8_t(std::clamp(q.pointSize(), 0, 255));
    // The whole style word is rebuilt and only two weights come out: 600 and above become 700,
    // anything lighter, such as 500, becomes 400.
    f.STYLE = (q.weight() >= QFont::DemiBold ? 700 : 400) | (q.italic() ? ReportFont::Italic : 0) |
              (q.underline() ? ReportFont::Underline : 0) |
              (q.strikeOut() ? ReportFont::StrikeOut : 0);
}

}  // namespace

int InchEntry(int stored) {
    return UnitsToInches(stored);
}

// The last two digits are 48ths, so they must stay below 48: 1247 is 12 * 48 + 47 = 623 units,
// while 1248 is refused instead of being carried over to 13 inches.
std::optional<int> FromInchEntry(int entry) {
    if (entry < 0 || entry % 100 >= 48) return std::nullopt;
    return InchesToUnits(entry);
}

// Metric entries get a decimal only for an odd count of half millimetres: 35 gives "17.5" and 34
// gives "17". Both forms can be read back by ParseSize, which the window depends on when nothing
// was retyped.
QString SizeText(int stored, bool metric) {
    if (metric) return QString::number(stored / 2.0, 'f', stored % 2 ? 1 : 0);
    return QStringLiteral("%1  %2/48\"").arg(stored / 48).arg(stored % 48);
}

std::optional<int> ParseSize(const QString& text, bool metric) {
    const QString t = text.trimmed();
    if (metric) {
        bool ok = false;
        const double mm = QString(t).replace(u',', u'.').toDouble(&ok);
        if (!ok || !std::isfinite(mm) || mm < 0 || mm > 1e6) return std::nullopt;
        // Doubled, the fraction dropped (a hair added so 17.5 is not 34.999...).
        return int(std::floor(mm * 2 + 1e-9));
    }
    // The form SizeText writes, with the blanks around the slash and the closing quote optional. A
    // text of this form with 48 or more parts is refused at once and does not fall through to the
    // plain number below.
    static const QRegularExpression written(QStringLiteral(R"(^(\d+)\s+(\d+)\s*/\s*48\s*"?$)"));
    const QRegularExpressionMatch m = written.match(t);
    if (m.hasMatch()) {
        const int inches = m.captured(1).toInt(), parts = m.captured(2).toInt();
        if (parts >= 48 || inches > 100000) return std::nullopt;
        return inches * 48 + parts;
    }
    // A bare number is an entry, not a count of inches: "804" gives 388 units, "8" only 8 units
    // (8/48 of an inch), and "850" is refused because its 50 parts are too many.
    bool ok = false;
    const double n = QString(t).replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(n) || n < 0 || n > 1e7) return std::nullopt;
    return FromInchEntry(int(n));
}

ReportPropertiesRules::ReportPropertiesRules(const ReportFormatter& f, bool metric)
    : name(f.REPORTNAME),
      filter(f.FILTER),
      metric_(metric),
      landscape_(f.LANDSCAPEFLAG == 1),
      openedLandscape_(landscape_) {
    // The order must be that of the enum Size, since slot() and the loops use the same index for
    // both.
    const int values[6] = {f.PAPERWIDTH,  f.PAPERHEIGHT, f.LEFTINDENT,
                           f.RIGHTINDENT, f.TOPINDENT,   f.BOTTOMINDENT};
    for (int i = 0; i < 6; ++i) texts_[i] = SizeText(values[i], metric);
}

// Turning the paper never moves the texts, only the index they are reached by. Opened in portrait
// with "210" by "297", ticking landscape makes text(Width) read the Height slot, "297"; unticking
// gives back exactly what was there. Margins keep their slots.
int ReportPropertiesRules::slot(Size size) const {
    if (landscape_ != openedLandscape_ && (size == Width || size == Height))
        return size == Width ? Height : Width;
    return size;
}

void ReportPropertiesRules::setLandscape(bool on) {
    landscape_ = on;
}

QString ReportPropertiesRules::text(Size size) const {
    return texts_[slot(size)];
}

void ReportPropertiesRules::setText(Size size, const QString& text) {
    texts_[slot(size)] = text;
}

// Tests the entries in the orientation shown, reading them through text(), and reports just the
// first problem found.
QString ReportPropertiesRules::check() const {
    std::array<int, 6> v{};
    for (int i = 0; i < 6; ++i) {
        const auto parsed = ParseSize(text(Size(i)), metric_);
        if (!parsed)
            return metric_ ? QStringLiteral("Размер задан неверно: %1.").arg(text(Size(i)))
                           : QStringLiteral(
                                 "Размер задан неверно: %1. Число 48-х долей дюйма "
                                 "должно быть меньше 48.")
                                 .arg(text(Size(i)));
        v[i] = *parsed;
    }
    if (v[Width] <= 0 || v[Height] <= 0)
        return QStringLiteral("Ширина и высота бумаги должны быть больше нуля.");
    // Equality is refused too, so at least one unit of the sheet remains between the margins: on a
    // width of 420, indents of 200 and 219 pass, 200 and 220 do not.
    if (v[Left] + v[Right] >= v[Width] || v[Top] + v[Bottom] >= v[Height])
        return QStringLiteral("Отступы должны помещаться на листе бумаги.");
    return QString();
}

// A change of name or filter alone sets MODIFIEDFLAG but still returns 0, because the page layout
// on the desk stays as it was.
int ReportPropertiesRules::save(ReportFormatter& f) const {
    if (name != f.REPORTNAME || filter != f.FILTER) {
        f.REPORTNAME = name.left(64);
        f.FILTER = filter.left(1024);
        f.MODIFIEDFLAG = 1;
    }
    std::array<int, 6> v{};
    for (int i = 0; i < 6; ++i) {
        const auto parsed = ParseSize(text(Size(i)), metric_);
        // The name and filter are already stored at this point, which is why check() has to be
        // blank before save() is called.
        if (!parsed) return 0;
        v[i] = *parsed;
    }
    const std::uint8_t flag = landscape_ ? 1 : 0;
    // Units are compared, not texts: retyping "17.5" as "17,5" gives 35 again and counts as no
    // change.
    if (flag == f.LANDSCAPEFLAG && v[Width] == f.PAPERWIDTH && v[Height] == f.PAPERHEIGHT &&
        v[Left] == f.LEFTINDENT && v[Right] == f.RIGHTINDENT && v[Top] == f.TOPINDENT &&
        v[Bottom] == f.BOTTOMINDENT)
        return 0;
    f.LANDSCAPEFLAG = flag;
    f.PAPERWIDTH = v[Width];
    f.PAPERHEIGHT = v[Height];
    f.LEFTINDENT = v[Left];
    f.RIGHTINDENT = v[Right];
    f.TOPINDENT = v[Top];
    f.BOTTOMINDENT = v[Bottom];
    f.MODIFIEDFLAG = 1;
    return 1;
}

int ReportProperties(ReportFormatter& f, const FilterSearchHook& search) {
    ReportPropertiesRules rules(f, f.MetricUnits);
    Window w(Ui::ReportProperties{}, QStringLiteral("ReportProperties"));
    w.setTopLevel(true);
    w.setCaption(LocalText(QStringLiteral("Report Properties"), w.caption(),
                           QStringLiteral("Caption"), kSection));
    static const struct {
        const char *control, *english, *key;
    } texts[] = {{"nameGroup", "Report name", "RPWReportNameGroupBox"},
                 {"filterGroup", "Record filter", "RPWFilterGroupBox"},
                 {"paperGroup", "Paper size", "RPWPageSizeGroupBox"},
                 {"widthPrompt", "Width:", "RPWWidthPrompt"},
                 {"heightPrompt", "Height:", "RPWHeightPrompt"},
                 {"marginsGroup", "Margins", "RPWPageMarginsGroupBox"},
                 {"leftPrompt", "Left:", "RPWMarginLft"},
                 {"rightPrompt", "Right:", "RPWMarginRight"},
                 {"topPrompt", "Top:", "RPWMarginTop"},
                 {"bottomPrompt", "Bottom:", "RPWMarginBottom"},
                 {"orientationGroup", "Orientation", "RPWOrientationGroupBox"},
                 {"landscape", "Landscape", "LOC:LandscapeFlag"},
                 {"ok", "Save", "RPWOkButton"},
                 {"cancel", "Cancel", "RPWCancelButton"}};
    // The text already on each control is handed over as the Russian wording, so the table carries
    // only the English one and the key.
    for (const auto& t : texts)
        w.setText(QString::fromLatin1(t.control),
                  LocalText(QString::fromUtf8(t.english), w.text(QString::fromLatin1(t.control)),
                            QString::fromLatin1(t.key), kSection));
    // Same order as the enum Size; show and take cast the index straight to it.
    static const char* sizes[6] = {"width", "height", "left", "right", "top", "bottom"};
    const auto show = [&] {
        for (int i = 0; i < 6; ++i)
            w.setText(QString::fromLatin1(sizes[i]), rules.text(ReportPropertiesRules::Size(i)));
    };
    const auto take = [&] {
        rules.name = w.text(QStringLiteral("reportName")).left(64);
        rules.filter = w.text(QStringLiteral("filter")).left(1024);
        for (int i = 0; i < 6; ++i)
            rules.setText(ReportPropertiesRules::Size(i), w.text(QString::fromLatin1(sizes[i])));
    };
    w.setText(QStringLiteral("reportName"), rules.name);
    w.setText(QStringLiteral("filter"), rules.filter);
    w.setChecked(QStringLiteral("landscape"), rules.landscape());
    show();
    w.alert(Key::code(Qt::Key_F2));
    w.open();

    int result = 0;
    for (const Event& e : w.events()) {
        // Leaving here discards the rules object, so the formatter is untouched and the result
        // stays 0.
        if (e.is(Event::CloseRequest) || e.is(Event::Accepted, QStringLiteral("cancel"))) break;
        if (e.is(Event::AlertKey) || e.is(Event::Accepted, QStringLiteral("filterSearch"))) {
            // What was typed since the last event must be taken first, or the search would work on
            // an outdated filter.
            take();
            if (search) {
                // The name goes in at the text cursor, or at the end of the filter when the box is
                // not a plain text edit.
                int cursor = int(rules.filter.size());
                if (auto* box = w.control<QPlainTextEdit>(QStringLiteral("filter")))
                    cursor = box->textCursor().position();
                search(rules.filter, cursor);
                w.setText(QStringLiteral("filter"), rules.filter.left(1024));
            }
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("landscape"))) {
            // The boxes are taken under the old orientation, then the flag turns, then they are
            // shown again. Taking them after the turn would file the typed width under the height.
            take();
            rules.setLandscape(w.checked(QStringLiteral("landscape")));
            show();
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("ok"))) {
            take();
            const QString why = rules.check();
            if (!why.isEmpty()) {
                message(why, w.caption(), Icon::Exclamation, Button::OK);
                // The window stays open with the entries as typed, so the user can correct them.
                continue;
            }
            result = rules.save(f);
            break;
        }
    }
    w.close();
    return result;
}

QString DeskCaption(const ReportFormatter& f) {
    return dtext("Report Formatter", "Редактор отчетов", "ReportFormatter") +
           QStringLiteral(" \"") + clipRight(f.REPORTTYPE) + QStringLiteral("\" (") +
           FileNameOfPath(QFileInfo(f.FILENAME).fileName()) + QStringLiteral(") - ") +
           clipRight(f.REPORTNAME);
}

namespace {

bool chooseFrameColour(DeskEditor& desk, bool fill) {
    ReportFrame* frame = desk.state() == Selection::Frames ? desk.firstSelected() : nullptr;
    if (!frame) return false;
    // A reference into the frame itself; it is assigned only after the dialog was accepted, so
    // cancelling changes nothing.
    std::int32_t& value = fill ? frame->FILLCOLOR : frame->BORDERCOLOR;
    QColor colour = value == -1 ? QColor(Qt::white) : toColour(value);
    const QString caption = fill ? dtext("Fill Colour", "Цвет заполнения", "ColorDialog:Fill")
                                 : dtext("Border Colour", "Цвет обрамления", "ColorDialog:Border");
    if (!chooseColour(colour, caption)) return false;
    value = fromColour(colour);
    desk.formatter().MODIFIEDFLAG = 1;
    return true;
}

}  // namespace

bool FillColour(DeskEditor& desk) {
    return chooseFrameColour(desk, true);
}

bool BorderColour(DeskEditor& desk) {
    return chooseFrameColour(desk, false);
}

// `shown` is the font the dialog opens on and `target` the one written. They differ for a frame:
// it opens on its resolved font, but the choice is stored in the frame's own FONT. Afterwards a
// frame's choice lays out that frame, a band's the frames with that PARENTBAND, and the report's
// all frames.
bool ChooseFont(DeskEditor& desk, bool reportFont) {
    ReportFormatter& f = desk.formatter();
    ReportFrame* frame = desk.state() == Selection::Frames ? desk.firstSelected() : nullptr;
    ReportBand* band = desk.state() == Selection::Band ? desk.currentBand() : nullptr;
    if (reportFont) frame = nullptr, band = nullptr;
    ReportFont* target = &f.FONT;
    QString caption = dtext("Report Font", "Выбор шрифта отчета", "FontDialog:Report");
    ReportFont shown = f.FONT;
    if (frame) {
        target = &frame->FONT;
        shown = frame->ResolveFont();
        caption = dtext("Frame Font", "Выбор шрифта кадра", "FontDialog:Frame");
    } else if (band) {
        target = &band->FONT;
        shown = band->FONT;
        caption = dtext("Band Font", "Выбор шрифта группы", "FontDialog:Band");
    }
    QFont font = toFont(shown);
    if (!chooseFont(font, caption)) return false;
    fromFont(font, *target);
    // Qt's font dialog has no colour: the text's colour is asked right after.
    QColor colour = toColour(shown.COLOR);
    // Cancelling the colour does not undo the font: the new font stays and the target keeps the
    // COLOR it had.
    if (chooseColour(colour, dtext("Font Colour", "Цвет шрифта", "ColorDialog:Font")))
        target->COLOR = fromColour(colour);
    // Frames that take their font from here lay their text out again.
    for (const auto& fr : f.OBJECTS)
        if (fr.get() == frame || (!frame && (!band || fr->PARENTBAND == band))) fr->Relayout();
    f.MODIFIEDFLAG = 1;
    return true;
}

}  // namespace vesk
