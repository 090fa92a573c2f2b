/*
 * Keeps one band's place on the desk and works out what is drawn around its area: title bar,
 * caption, colours and ruler. The vertical layout all hangs on STARTPOSITION, with the bar, the
 * area and the ruler at fixed distances from it. PARENTCONTROL and PAPERWIDTH are only observed
 * and stay null until the band is given to a formatter.
 */
#include "reports/model/report_band.h"

#include "platform/text/text.h"
#include "reports/model/local_text.h"

namespace vesk {

namespace {
// All three have equal bytes, so they read the same in either byte order.
constexpr std::int32_t kGrey = 0xC0C0C0;
constexpr std::int32_t kDarkGrey = 0x808080;
constexpr std::int32_t kWhite = 0xFFFFFF;
}  // namespace

QString BandTypeCaption(int bandType) {
    static const struct {
        const char* english;
        const char* russian;
        const char* key;
    } captions[] = {
        {"Page Header", "Шапка страницы", "PageHeader"},
        {"Report Header", "Шапка отчета", "ReportHeader"},
        {"Group Break", "Группа сортировки", "GroupBreak"},
        {"Group Header", "Шапка группы", "GroupHeader"},
        {"Detail", "Тело отчета", "Detail"},
        {"Group Footer", "Итоги группы", "GroupFooter"},
        {"Report Footer", "Итоги общие", "ReportFooter"},
        {"Page Footer", "Итоги страничные", "PageFooter"},
    };
    if (bandType < 1 || bandType > 8) return QString();
    // The rows follow the order of BandType: type 3 reads captions[2], "Group Break". A new type
    // needs its row in the same place and a wider bound above.
    const auto& c = captions[bandType - 1];
    return LocalText(QString::fromUtf8(c.english), QString::fromUtf8(c.russian),
                     QString::fromUtf8(c.key), QStringLiteral("BandTypes"));
}

// Leaves the ids, BANDTYPE, STARTPOSITION and the observed pointers as they are. It replaces
// RECTANGLE, and frames keep a raw pointer to that rectangle, so it must not run on a band that
// already has frames.
void ReportBand::Init() {
    CHILDHEADER = 0;
    CHILDFOOTER = 0;
    BREAKLEVEL = 0;
    RECTANGLE = std::make_unique<DeskRectangle>();
    RECTANGLE->TOPBORDER = RECTANGLE->BOTTOMBORDER = RECTANGLE->LEFTBORDER =
        RECTANGLE->RIGHTBORDER = 1;
    RECTANGLE->BORDERCOLOR = kGrey;
    RECTANGLE->PARENTCONTROL = PARENTCONTROL;
    FONT = ReportFont{};
    BANDEXPRESSION.clear();
    PAGEBEFORE = PAGEAFTER = WITHPRIOR = WITHNEXT = 0;
    BREAKVALUE.clear();
    EXTRAHEIGHT = 0;
    CONTROLSCREATED = 0;
    TRAILINGTEXT.clear();
}

void ReportBand::ShowControls() {
    // PARENTCONTROL may have been set after Init copied it, so the rectangle's copy is refreshed
    // here and in SetStartPosition.
    RECTANGLE->PARENTCONTROL = PARENTCONTROL;
    RECTANGLE->ShowControls();
    CONTROLSCREATED = 1;
    // A group break has no area of its own, only its title bar.
    if (!HasArea()) RECTANGLE->HEIGHT = 0;
    // STARTPOSITION can be set directly as a field; this call passes its value on to the
    // rectangle.
    SetStartPosition(STARTPOSITION);
}

void ReportBand::HideControls() {
    if (!CONTROLSCREATED) return;
    RECTANGLE->HideControls();
    CONTROLSCREATED = 0;
}

void ReportBand::SetStartPosition(std::int32_t y) {
    STARTPOSITION = y;
    RECTANGLE->PARENTCONTROL = PARENTCONTROL;
    RECTANGLE->Move(RECTANGLE->XPOSITION, y + 8);
}

// The bar starts at x 10 and its width makes it end at the paper's right edge: with the paper at
// 20 and 420 wide, the width is 430 and the end 440. A null pointer counts as 0.
QRect ReportBand::TitleBar() const {
    const int paperX = PARENTCONTROL ? PARENTCONTROL->AbsolutePosition().x() : 0;
    const int paperWidth = PAPERWIDTH ? *PAPERWIDTH : 0;
    return QRect(10, STARTPOSITION + 10, paperX + paperWidth - 10, 8);
}

QPoint ReportBand::CaptionPosition() const {
    return QPoint(BREAKLEVEL * 10 + 10, STARTPOSITION + 10);
}

// The dark bar goes with the white text of CaptionColour, the light one with black, so the two
// functions must change together.
std::int32_t ReportBand::TitleBarColour() const {
    return HasArea() ? kGrey : kDarkGrey;
}
std::int32_t ReportBand::CaptionColour() const {
    return HasArea() ? 0 : kWhite;
}

// A group header of level 2 with the expression X>0 gives "Group Header 2 (X>0)" in English. Text
// made only of blanks adds nothing.
QString ReportBand::Caption() const {
    QString caption = BandTypeCaption(BANDTYPE);
    if (BREAKLEVEL != 0 && BANDTYPE != std::uint8_t(BandType::Detail))
        caption += u' ' + QString::number(BREAKLEVEL);
    if (!clipRight(TRAILINGTEXT).isEmpty())
        caption += QString(9, u' ') +
                   LocalText(QStringLiteral("Trailing Text"), QStringLiteral("Последующий текст"),
                             QStringLiteral("TrailingText"), QStringLiteral("BandTypes")) +
                   QStringLiteral(" = ") + clipRight(TRAILINGTEXT);
    if (!clipRight(BANDEXPRESSION).isEmpty())
        caption += QStringLiteral(" (") + clipRight(BANDEXPRESSION) + u')';
    return caption;
}

int ReportBand::HitTest(int x, int y) {
    const QRect bar = TitleBar();
    // Both edges count as inside: a bar at y 10 with height 8 takes 10 to 18.
    if (bar.x() <= x && x <= bar.x() + bar.width() && bar.y() <= y && y <= bar.y() + bar.height())
        return 1;
    return RECTANGLE->HitTest(x, y);
}

std::vector<ReportBand::RulerTick> ReportBand::Ruler(bool metric) const {
    std::vector<RulerTick> ticks;
    const int top = STARTPOSITION + 18;
    const int step = metric ? 2 : 3;
    for (int d = 0; d <= RECTANGLE->HEIGHT; d += step) {
        RulerTick t;
        t.y = top + d;
        // Units are 0.5 mm, so 20 make a centimetre: d = 40 gets length 8 and the label "2", d =
        // 10 gets length 4.
        if (metric) {
            t.length = d % 20 == 0 ? 8 : d % 10 == 0 ? 4 : 2;
            if (d != 0 && d % 20 == 0) t.label = QString::number(d / 20);
        } else {
            // Here 48 units make an inch, and the largest divisor is tried first: d = 36 is a
            // multiple of 12 but not of 24, so its length is 5.
            t.length = d % 48 == 0 ? 9 : d % 24 == 0 ? 7 : d % 12 == 0 ? 5 : d % 6 == 0 ? 3 : 2;
            if (d != 0 && d % 48 == 0) t.label = QString::number(d / 48);
        }
        ticks.push_back(t);
    }
    return ticks;
}

}  // namespace vesk
