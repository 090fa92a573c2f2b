/*
 * Fits a frame's text into lines, draws the frame on a page, and keeps the defaults for new frames
 * in an ini section. LayoutText breaks, justifies and places the text and leaves the result in
 * TEXTLINES. The fitting runs in template units for desk and page alike, so the same text breaks
 * at the same characters; with a page scale, line widths and horizontal places come out in report
 * units instead. ShowOnPage thus overwrites the desk's lines, and Relayout computes them again.
 * Without a LAYOUT surface nothing is measured and TEXTLINES stays as it was.
 */
#include "reports/model/report_frame.h"

#include <QFile>
#include <QImage>
#include <algorithm>

#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "reports/model/local_text.h"
#include "reports/model/picture_choices.h"

namespace vesk {

namespace {

// Justification inserts blanks until the line is wide enough; with a blank
// too narrow to measure it could go on for ever, so it stops after this
// many blanks per unit of width.
constexpr int kBlanksPerUnit = 16;
// Upper limit whatever the width: the budget of 16 * (iw + 1) reaches it at an inner width of 1023
// units.
constexpr int kMaxBlanks = 16384;

}  // namespace

// PARENTBAND and LAYOUT are left alone, so a frame that is reset stays attached to its band and
// its layout settings.
void ReportFrame::Init() {
    DeskRectangle::Init();
    NAME.clear();
    PICTURE.clear();
    CONTENTS.clear();
    SPLITENABLE = 0;
    ALIGNMENTH = 1;
    ALIGNMENTV = 1;
    FONT = ReportFont{};
    OFFSETLEFT = OFFSETRIGHT = OFFSETTOP = OFFSETBOTTOM = OFFSETBETWEEN = 0;
    TEXTLINES.assign(1, TextLine{});
    IMAGEFRAME = 0;
    CONTROLSCREATED = 0;
}

// TEXTLINES still describes the old attributes afterwards. Move lays out again just when WIDTH or
// HEIGHT differs from the remembered size, so after a change of font, text or alignment alone the
// caller needs Relayout.
void ReportFrame::CopyAttributesFrom(const ReportFrame& o) {
    WIDTH = o.WIDTH;
    HEIGHT = o.HEIGHT;
    FILLCOLOR = o.FILLCOLOR;
    BORDERCOLOR = o.BORDERCOLOR;
    TOPBORDER = o.TOPBORDER;
    BOTTOMBORDER = o.BOTTOMBORDER;
    LEFTBORDER = o.LEFTBORDER;
    RIGHTBORDER = o.RIGHTBORDER;
    LINEWIDTH = o.LINEWIDTH;
    NAME = o.NAME;
    PICTURE = o.PICTURE;
    CONTENTS = o.CONTENTS;
    SPLITENABLE = o.SPLITENABLE;
    ALIGNMENTH = o.ALIGNMENTH;
    ALIGNMENTV = o.ALIGNMENTV;
    FONT = o.FONT;
    OFFSETLEFT = o.OFFSETLEFT;
    OFFSETRIGHT = o.OFFSETRIGHT;
    OFFSETTOP = o.OFFSETTOP;
    OFFSETBOTTOM = o.OFFSETBOTTOM;
    OFFSETBETWEEN = o.OFFSETBETWEEN;
    IMAGEFRAME = o.IMAGEFRAME;
}

void ReportFrame::ShowOnDesk() {
    if (PARENTBAND) PARENTCONTROL = PARENTBAND->RECTANGLE.get();
    ShowControls();
}

void ReportFrame::Relayout() {
    LayoutText(nullptr);
}

void ReportFrame::Move(std::int32_t x, std::int32_t y) {
    DeskRectangle::Move(x, y);
    // Line places are relative to the frame, so a change of position alone leaves TEXTLINES valid
    // and costs no measuring.
    if (WIDTH != OLDWIDTH || HEIGHT != OLDHEIGHT) {
        OLDWIDTH = WIDTH;
        OLDHEIGHT = HEIGHT;
        LayoutText(nullptr);
    }
}

// Name, size, colour and style are looked up one by one: the frame's own value, then the band's,
// then the report's, then a fixed fallback. Blank or 0 means "not set here". A frame with SIZE 0
// and its own name in a band of SIZE 12 therefore gets its own name at size 12. For the same
// reason colour 0 on a frame gives way to a band colour other than 0.
ReportFont ReportFrame::ResolveFont() const {
    const ReportFont none;
    const ReportFont& band = PARENTBAND ? PARENTBAND->FONT : none;
    const ReportFont& report =
        PARENTBAND && PARENTBAND->REPORTFONT ? *PARENTBAND->REPORTFONT : none;
    ReportFont f;
    if (!isBlank(FONT.NAME))
        f.NAME = clipRight(FONT.NAME);
    else if (!isBlank(band.NAME))
        f.NAME = clipRight(band.NAME);
    else if (!isBlank(report.NAME))
        f.NAME = clipRight(report.NAME);
    else
        f.NAME = ReportLanguage == QStringLiteral("Russian") ? QStringLiteral("Arial Cyr")
                                                             : QStringLiteral("Arial");
    f.SIZE = FONT.SIZE ? FONT.SIZE : band.SIZE ? band.SIZE : report.SIZE ? report.SIZE : 10;
    f.COLOR = FONT.COLOR ? FONT.COLOR : band.COLOR ? band.COLOR : report.COLOR;
    f.STYLE = FONT.STYLE ? FONT.STYLE : band.STYLE ? band.STYLE : report.STYLE ? report.STYLE : 400;
    return f;
}

// The sample needs all three: mask display on, a PICTURE, and CONTENTS starting with "=". A
// formula without a picture shows its own source text.
QString ReportFrame::DisplayText() const {
    if (LAYOUT && LAYOUT->showMask && !isBlank(PICTURE) && CONTENTS.startsWith(u'='))
        return PictureSampleOf(clipRight(PICTURE));
    return CONTENTS;
}

void ReportFrame::LayoutText(const PageScale* target) {
    LayoutText(DisplayText(), target);
}

// Chooses the characters of each line first, then widens justified lines, then sets dx and width,
// and last sets dy, which depends on how many lines ended up holding text.
void ReportFrame::LayoutText(const QString& text, const PageScale* target) {
    if (!LAYOUT || !LAYOUT->surface) return;
    MeasuringSurface& m = *LAYOUT->surface;
    const double upi = LAYOUT->unitsPerInch();
    const QString T = clipRight(text);
    const int L = int(T.size());
    const pages::FontSpec font = ResolveFont().pageFont();
    const auto width = [&](const QString& s) { return m.width(font, s, upi); };
    // The sum of the characters' widths: what the text measures but for
    // rounding inside the font engine, at a fraction of the cost.
    const auto quickAdvance = [&](const QString& s) { return m.prefixAdvances(font, s).back(); };

    // The width of a blank is taken as the difference it makes between two digits. Only justified
    // lines use it, so the other alignments skip the two measurements.
    const int sw = ALIGNMENTH == 4 ? width(QStringLiteral("0 0")) - width(QStringLiteral("00")) : 0;
    // At least 1, because the line count below divides by it.
    const int lh = std::max(1, m.lineHeight(font, upi));

    int n = 1;
    // Whole lines only: HEIGHT 40 with margins of 2 and 2 and a line height of 9 gives 36 / 9 = 4.
    // A frame lower than one line still gets one.
    if (SPLITENABLE) n = std::max(1, (HEIGHT - OFFSETTOP - OFFSETBOTTOM) / lh);
    // Every line takes at least one character: lines past that many stay
    // blank, so a frame of absurd height (a damaged file) costs nothing.
    n = std::min(n, std::max(1, L));
    TEXTLINES.assign(n, TextLine{});

    // Margins wider than the frame leave no room, never a negative width.
    const int iw = std::max(0, WIDTH - OFFSETLEFT - OFFSETRIGHT);
    // The most characters (at least `least`) of the piece of T that starts
    // at `from` (or ends at the end, `fromEnd`) that fit the line. The
    // characters' own widths narrow it down; the piece itself decides.
    std::vector<double> sums;
    // Returns a count of characters, not a position. sums[i] is the advance of the first i
    // characters of T, so the width of a piece is the difference of two entries; the array is
    // filled on first use and serves the whole layout.
    const auto longestFitting = [&](int least, int most, int from, bool fromEnd) {
        const auto piece = [&](int c) { return fromEnd ? T.right(c) : T.mid(from, c); };
        // Covers empty text (0 characters) and a single character, which is accepted unmeasured
        // even when it is wider than the line.
        if (most <= least) return most;
        if (sums.empty()) sums = m.prefixAdvances(font, T);
        const auto approx = [&](int c) {
            const int a = fromEnd ? L - c : from;
            return MeasuringSurface::toUnits(sums[size_t(a + c)] - sums[size_t(a)], upi);
        };
        // Clearly inside by the quick measure, or inside when measured whole.
        const auto fitsAt = [&](int c) {
            // With iw = 50, a quick width up to 47 is accepted at once, 48 or 49 is decided by
            // measuring the whole piece against 48, and 50 or more is refused.
            const int w = approx(c);
            return w <= iw - 3 || (w <= iw - 1 && width(piece(c)) <= iw - 2);
        };
        if (fitsAt(most)) return most;
        // Binary search for the largest count that fits. `least` itself is never tested: it is the
        // answer when nothing longer fits.
        int lo = least, hi = most - 1;
        while (lo < hi) {
            // Rounds up so that lo = mid always moves on. With lo = 4 and hi = 5, rounding down
            // would give 4 again and the loop would not end.
            const int mid = (lo + hi + 1) / 2;
            if (fitsAt(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    };
    int p = 0;  // reading position (0-based)
    // Index of the last character the current line consumes, inclusive; the next line starts at e
    // + 1.
    int e = -1;
    int m_lines = 0;  // lines up to the last one that holds text

    for (int k = 0; k < n; ++k) {
        TextLine& line = TEXTLINES[k];
        QString S;
        const bool validAlignment = ALIGNMENTH >= 1 && ALIGNMENTH <= 4;
        if (SPLITENABLE) {
            // The text is used up; the remaining lines of the frame stay blank.
            if (p >= L) {
                S.clear();
            } else {
                // At least one character per line, so the text always moves on.
                e = std::min(p + std::max(0, (iw - 2) / 3), L - 1);
                e = p - 1 + longestFitting(1, e - p + 1, p, false);
                // The line would end inside a word, so it goes back to the last blank, which stays
                // at the end of this line. In "one two three" with room for 9 characters, e falls
                // from 8 to 7 and the next line starts at "three". A word without a blank before
                // it on the line is cut where the room ends.
                if (e < L - 1 && T[e + 1] != u' ') {
                    for (int b = e; b >= p; --b)
                        if (T[b] == u' ') {
                            e = b;
                            break;
                        }
                }
                S = T.mid(p, e - p + 1);
                // A line break ends the line; a CR at its very end with the
                // LF just after counts too.
                int cr = int(S.indexOf(QStringLiteral("\r\n")));
                if (cr < 0 && S.endsWith(u'\r') && e + 1 < L && T[e + 1] == u'\n')
                    cr = int(S.size()) - 1;
                if (cr >= 0) {
                    S = S.left(cr);
                    // Steps over the line feed as well. For "ab\r\ncd" read from 0, cr is 2, the
                    // line is "ab", e becomes 3 and the next line starts at 4. A break right at p
                    // yields an empty line that keeps its place.
                    e = p + cr + 1;
                }
                p = e + 1;
            }
        } else if (ALIGNMENTH == 3) {
            // Right-aligned text that is too long loses its beginning, so "12345" with room for
            // three characters shows "345". The other alignments keep the beginning.
            S = T.right(longestFitting(std::min(L, 1), L, 0, true));
        } else {
            S = T.left(longestFitting(std::min(L, 1), L, 0, false));
        }

        if (ALIGNMENTH == 4) {
            const QString trimmed = clipRight(S);
            // The last line of a split text keeps its natural spacing. An unsplit frame has no
            // such exception, so its single line is spread.
            const bool lastLine = SPLITENABLE && e >= L - 1;
            if (MeasuringSurface::toUnits(quickAdvance(S), upi) < iw - sw - 2 &&
                trimmed.contains(u' ') && !lastLine) {
                // Trailing blanks go first; otherwise they would count as a gap and take up part
                // of the widening.
                S = trimmed;
                int first = 0;
                while (first < S.size() && S[first] == u' ') ++first;
                // Leading blanks are an indent and are not widened. For " abc" they are the only
                // blanks, so no insertion could ever make the line wider and the loop must not
                // start.
                const bool hasGap = S.indexOf(u' ', first) >= 0;
                // Multiplied in 64 bits because 16 * (iw + 1) can exceed an int; the cap brings it
                // back into range.
                int budget = int(std::min<qint64>(qint64(kBlanksPerUnit) * (iw + 1), kMaxBlanks));
                const double blankAdvance = quickAdvance(QStringLiteral(" "));
                double advance = quickAdvance(S);
                const auto wide = [&] {
                    return MeasuringSurface::toUnits(advance, upi) > iw - sw - 2;
                };
                // Pass by pass the narrowest gaps catch up before wider ones grow: "a b  c"
                // becomes "a  b  c" in pass 1, and both gaps get a third blank in pass 2. Filling
                // runs from the left and stops as soon as the line is wide enough, so left gaps
                // can end one blank wider than right ones.
                for (int pass = 1; hasGap && budget > 0 && !wide(); ++pass) {
                    // Each gap after the leading blanks grows to pass + 1 blanks.
                    for (int i = first; i < S.size() && budget > 0;) {
                        if (S[i] != u' ') {
                            ++i;
                            continue;
                        }
                        int j = i;
                        while (j < S.size() && S[j] == u' ') ++j;
                        if (j - i < pass + 1) {
                            S.insert(j, u' ');
                            ++j;
                            --budget;
                            // Adding the blank's advance spares measuring the whole line after
                            // every insertion.
                            advance += blankAdvance;
                            if (wide()) break;
                        }
                        i = j;
                    }
                }
            }
        }

        // An unknown alignment shows no text at all, which also leaves the block without lines.
        if (!validAlignment) S.clear();
        line.text = S;
        // On a page the width is taken at 1000 units per inch, to match the scaled offsets below.
        line.width = MeasuringSurface::toUnits(quickAdvance(S), target ? 1000.0 : upi);
        switch (ALIGNMENTH) {
            case 1:
            case 4:
                line.dx = target ? target->hs(OFFSETLEFT + 1) : OFFSETLEFT + 1;
                break;
            case 2:
                // Centres over the whole WIDTH; the left and right margins play no part here. On a
                // page with factor 20, WIDTH 48 and a line of 400 give (960 - 400) / 2 = 280.
                line.dx = ((target ? target->hs(WIDTH) : WIDTH) - line.width) / 2;
                break;
            case 3:
                line.dx = target ? target->hs(WIDTH - OFFSETRIGHT) - line.width - target->hs(1)
                                 : WIDTH - OFFSETRIGHT - line.width - 1;
                break;
            default:
                line.dx = 0;
                break;
        }
        if (!isBlank(S)) m_lines = k + 1;
    }

    // Blank lines between lines of text keep their place, so the block
    // counts up to its last line of text.
    const int mcount = m_lines;
    // Height left over after the lines and the gaps between them, in template units. It turns
    // negative when they need more than the frame offers, and middle or bottom alignment then
    // moves the block up beyond the top margin.
    const std::int16_t free = std::int16_t(HEIGHT - OFFSETTOP - OFFSETBOTTOM - mcount * lh -
                                           (mcount - 1) * OFFSETBETWEEN);
    int gap = OFFSETBETWEEN;
    int top = OFFSETTOP;
    switch (ALIGNMENTV) {
        case 1:
            top = OFFSETTOP;
            break;
        case 2:
            top = free / 2 + OFFSETTOP;
            break;
        case 3:
            top = OFFSETTOP + free;
            break;
        case 4:
            if (mcount == 0) return;  // nothing to spread
            // Each line gets an equal share, half a share going above the first. HEIGHT 40 without
            // margins or OFFSETBETWEEN and two lines of 9 leave 22, so gap is 11, top is 5, and
            // the lines stand at 5 and 25.
            gap = free / mcount;
            top = gap / 2 + OFFSETTOP;
            break;
        default:
            return;
    }
    // Always in template units, even for a page; ShowOnPage scales dy itself.
    for (int k = 0; k < mcount; ++k) TEXTLINES[k].dy = top + k * (lh + gap);
}

// Appends the fill first, then the picture or the text, and the border lines last. IMAGEFRAME
// decides how `contents` is read: 1 takes it as a file path, 0 as text, and other values print
// neither.
void ReportFrame::ShowOnPage(pages::PageImage& page, QPoint origin, const PageScale& s,
                             const QString& contents) {
    const int x = XPOSITION, y = YPOSITION, w = WIDTH, h = HEIGHT;
    if (FILLCOLOR != -1)
        page.addBox(pages::Box{QRect(origin.x() + s.hs(x), origin.y() + s.vs(y), s.hs(w), s.vs(h)),
                               FILLCOLOR});

    if (!isBlank(contents) && IMAGEFRAME == 1) {
        QString path = clipRight(contents);
        path.replace(u'\\', u'/');
        QFile file(path);
        // A file that cannot be opened or decoded leaves out the picture only; fill and borders
        // are still printed.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray data = file.readAll();
            const QImage picture = QImage::fromData(data);
            if (!picture.isNull()) {
                // The picture's own size at its resolution (96 dpi when it names none).
                const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 3780.0;
                const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 3780.0;
                // A metre is 39370 thousandths of an inch, so this gives the size in report units:
                // 300 pixels at 3780 per metre come to 3124.
                int pw = int(picture.width() * 39370.0 / dpmX);
                int ph = int(picture.height() * 39370.0 / dpmY);
                int px, py;
                const int innerW = s.hs(w - OFFSETLEFT - OFFSETRIGHT);
                const int innerH = s.vs(h - OFFSETTOP - OFFSETBOTTOM);
                // Width and height are settled separately. Each is set to the inner size when its
                // alignment is 4 or the picture is too large, so the proportions change when just
                // one of them is adjusted.
                if (ALIGNMENTH == 4 || pw > innerW) {
                    px = s.hs(x + OFFSETLEFT);
                    pw = innerW;
                } else if (ALIGNMENTH == 2) {
                    px = s.hs(x + OFFSETLEFT + (w - OFFSETLEFT - OFFSETRIGHT) / 2) - pw / 2;
                } else if (ALIGNMENTH == 3) {
                    px = s.hs(x + w - OFFSETRIGHT) - pw;
                } else {
                    px = s.hs(x + OFFSETLEFT);
                }
                if (ALIGNMENTV == 4 || ph > innerH) {
                    py = s.vs(y + OFFSETTOP);
                    ph = innerH;
                } else if (ALIGNMENTV == 2) {
                    py = s.vs(y + OFFSETTOP + (h - OFFSETTOP - OFFSETBOTTOM) / 2) - ph / 2;
                } else if (ALIGNMENTV == 3) {
                    py = s.vs(y + h - OFFSETBOTTOM) - ph;
                } else {
                    py = s.vs(y + OFFSETTOP);
                }
                // The page receives the file's own bytes; the decoded image served to check them
                // and to find the size.
                page.addImage(pages::Image{QRect(origin.x() + px, origin.y() + py, pw, ph), data});
            }
        }
    }

    if (!isBlank(contents) && IMAGEFRAME == 0) {
        // Lays out the given contents, not DisplayText, so a formula prints its value even while
        // the mask display is on.
        LayoutText(contents, &s);
        const ReportFont font = ResolveFont();
        const pages::FontSpec lineFont = font.pageFont();
        const int lineHeight =
            LAYOUT && LAYOUT->surface ? LAYOUT->surface->lineHeight(lineFont, 1000.0) : 0;
        const int bandHeight = PARENTBAND ? s.vs(PARENTBAND->RECTANGLE->HEIGHT) : 0;
        for (const TextLine& line : TEXTLINES) {
            if (isBlank(line.text)) continue;
            const int top = s.vs(y + line.dy);
            // line.dx is already in report units and must not be scaled again, unlike x and dy.
            page.addText(pages::TextRun{QPoint(origin.x() + s.hs(x) + line.dx, origin.y() + top),
                                        line.text, lineFont, QRect()});
            // A line may reach a little below the band before it counts, by 40 plus 5 per point of
            // font size. At size 10, a top of 900 and a line height of 160 give 970; in a band of
            // 960 that asks for 10 extra. The maximum keeps the largest demand among the band's
            // frames.
            const int bottom = top + lineHeight - 40 - 5 * font.SIZE;
            if (PARENTBAND && bottom > bandHeight)
                PARENTBAND->EXTRAHEIGHT =
                    std::max(PARENTBAND->EXTRAHEIGHT, double(bottom - bandHeight));
        }
    }

    // Only the first character counts: "2" gives 12, and a blank or a non-digit gives 0.
    const int thickness =
        LINEWIDTH.isEmpty() || !LINEWIDTH[0].isDigit() ? 0 : LINEWIDTH[0].digitValue() * 6;
    const QPoint o = origin;
    const auto line = [&](QPoint a, QPoint b) {
        page.addLine(pages::Line{o + a, o + b, thickness, BORDERCOLOR});
    };
    if (LEFTBORDER == 1) line({s.hs(x), s.vs(y)}, {s.hs(x), s.vs(y) + s.vs(h)});
    if (RIGHTBORDER == 1) line({s.hs(x + w), s.vs(y)}, {s.hs(x + w), s.vs(y) + s.vs(h)});
    if (TOPBORDER == 1) line({s.hs(x), s.vs(y)}, {s.hs(x) + s.hs(w), s.vs(y)});
    if (BOTTOMBORDER == 1) line({s.hs(x), s.vs(y + h)}, {s.hs(x) + s.hs(w), s.vs(y + h)});
    CONTROLSCREATED = 1;
}

// ---- New-frame defaults -----------------------------------------------------

namespace {
constexpr auto kDefaults = "DLXdefaults";

// The default passes through the same conversion as a stored value. Text that is no number yields
// 0, not `def`: a Width of "abc" becomes 0, not 48.
int number(const QString& section, const char* key, int def, const QString& file) {
    bool ok = false;
    const int v = getIni(section, QString::fromLatin1(key), QString::number(def), file).toInt(&ok);
    return ok ? v : 0;
}
QString text(const QString& section, const char* key, int width, const QString& file) {
    return getIni(section, QString::fromLatin1(key), QString(), file).left(width);
}
}  // namespace

// NAME is not part of the defaults. `metric` only picks the fallback size, 25 by 5 mm or 1 by 9/48
// inch; stored sizes are taken as they are, in whichever unit the template uses. Byte and 16-bit
// fields are narrowed without a range check, so a stored 300 arrives in a byte as 44.
void LoadFrameDefaults(ReportFrame& f, bool metric, const QString& profile) {
    const QString file = profile.isEmpty() ? userProfileFile() : profile;
    const QString s = QString::fromLatin1(kDefaults);
    f.WIDTH = number(s, "Width", metric ? 50 : 48, file);
    f.HEIGHT = number(s, "Height", metric ? 10 : 9, file);
    f.FILLCOLOR = number(s, "FillColor", -1, file);
    f.BORDERCOLOR = number(s, "BorderColor", 0, file);
    f.LEFTBORDER = std::uint8_t(number(s, "LeftBorder", 1, file));
    f.RIGHTBORDER = std::uint8_t(number(s, "RightBorder", 1, file));
    f.TOPBORDER = std::uint8_t(number(s, "TopBorder", 1, file));
    f.BOTTOMBORDER = std::uint8_t(number(s, "BottomBorder", 1, file));
    f.LINEWIDTH = text(s, "LineWidth", 1, file);
    f.PICTURE = text(s, "Picture", 20, file);
    f.CONTENTS = text(s, "Contents", 255, file);
    f.SPLITENABLE = number(s, "SplitEnable", 0, file);
    f.ALIGNMENTH = std::uint8_t(number(s, "AlignmentH", 1, file));
    f.ALIGNMENTV = std::uint8_t(number(s, "AlignmentV", 1, file));
    f.FONT.NAME = text(s, "FontName", 32, file);
    f.FONT.SIZE = std::uint8_t(number(s, "FontSize", 0, file));
    f.FONT.COLOR = number(s, "FontColor", 0, file);
    f.FONT.STYLE = number(s, "FontStyle", 0, file);
    f.OFFSETLEFT = std::int16_t(number(s, "OffsetLeft", 0, file));
    f.OFFSETRIGHT = std::int16_t(number(s, "OffsetRight", 0, file));
    f.OFFSETTOP = std::int16_t(number(s, "OffsetTop", 0, file));
    f.OFFSETBOTTOM = std::int16_t(number(s, "OffsetBottom", 0, file));
    f.OFFSETBETWEEN = std::int16_t(number(s, "OffsetBetween", 0, file));
    f.IMAGEFRAME = std::uint8_t(number(s, "ImageFrame", 0, file));
}

// Keys must match those in LoadFrameDefaults letter for letter. Texts are written in full and cut
// to their lengths on loading.
void SaveFrameDefaults(const ReportFrame& f, const QString& profile) {
    const QString file = profile.isEmpty() ? userProfileFile() : profile;
    const QString s = QString::fromLatin1(kDefaults);
    const auto put = [&](const char* key, const QString& value) {
        // A null text would delete the key; a blank default is written as blank.
        putIni(s, QString::fromLatin1(key), value.isNull() ? QStringLiteral("") : value, file);
    };
    const auto num = [&](const char* key, qint64 v) { put(key, QString::number(v)); };
    num("Width", f.WIDTH);
    num("Height", f.HEIGHT);
    num("FillColor", f.FILLCOLOR);
    num("BorderColor", f.BORDERCOLOR);
    num("LeftBorder", f.LEFTBORDER);
    num("RightBorder", f.RIGHTBORDER);
    num("TopBorder", f.TOPBORDER);
    num("BottomBorder", f.BOTTOMBORDER);
    put("LineWidth", f.LINEWIDTH);
    put("Picture", f.PICTURE);
    put("Contents", f.CONTENTS);
    num("SplitEnable", f.SPLITENABLE);
    num("AlignmentH", f.ALIGNMENTH);
    num("AlignmentV", f.ALIGNMENTV);
    put("FontName", f.FONT.NAME);
    num("FontSize", f.FONT.SIZE);
    num("FontColor", f.FONT.COLOR);
    num("FontStyle", f.FONT.STYLE);
    num("OffsetLeft", f.OFFSETLEFT);
    num("OffsetRight", f.OFFSETRIGHT);
    num("OffsetTop", f.OFFSETTOP);
    num("OffsetBottom", f.OFFSETBOTTOM);
    num("OffsetBetween", f.OFFSETBETWEEN);
    num("ImageFrame", f.IMAGEFRAME);
}

}  // namespace vesk
