#pragma once
// One band of a template: its type, group level, printing condition or sort
// expression, page rules, trailing text and font, and its area on the
// designer's desk (a DeskRectangle the band's frames lie in).

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "reports/model/desk_rectangle.h"
#include "reports/model/report_font.h"

namespace vesk {

enum class BandType : std::uint8_t {
    PageHeader = 1,
    ReportHeader = 2,
    GroupBreak = 3,
    GroupHeader = 4,
    Detail = 5,
    GroupFooter = 6,
    ReportFooter = 7,
    PageFooter = 8,
};

// The caption of a band type in the engine's language; blank outside 1-8.
QString BandTypeCaption(int bandType);

class ReportBand {
public:
    ReportBand() { Init(); }

    std::int32_t BANDID = 0;
    std::int32_t PARENTID = 0;
    // The desk's paper area, the parent of the band's area.
    const DeskRectangle* PARENTCONTROL = nullptr;
    std::uint8_t BANDTYPE = 0;
    std::int32_t STARTPOSITION = 0;
    const std::int32_t* PAPERWIDTH = nullptr;
    std::unique_ptr<DeskRectangle> RECTANGLE;
    ReportFont FONT;
    const ReportFont* REPORTFONT = nullptr;
    std::int32_t CHILDHEADER = 0, CHILDFOOTER = 0;
    std::uint8_t BREAKLEVEL = 0;
    QString BANDEXPRESSION;  // at most 255 characters
    std::uint8_t PAGEBEFORE = 0, PAGEAFTER = 0, WITHPRIOR = 0, WITHNEXT = 0;
    QString BREAKVALUE;  // the print engine's last value of a group break
    double EXTRAHEIGHT = 0;
    std::int32_t CONTROLSCREATED = 0;
    QString TRAILINGTEXT;  // at most 254 characters

    void Init();
    void ShowControls();
    void HideControls();
    void SetStartPosition(std::int32_t y);
    // The caption of the title bar.
    QString Caption() const;
    // 1 when the desk point lies in the title bar or the area.
    int HitTest(int x, int y);

    // The title bar's desk rectangle.
    QRect TitleBar() const;
    QPoint CaptionPosition() const;
    // Title bar and caption colours (0x00BBGGRR).
    std::int32_t TitleBarColour() const;
    std::int32_t CaptionColour() const;
    // The ruler beside the area: one tick every 2 units (metric) or 3 units,
    // from the area's top; `label` is written 7 units above a tick.
    struct RulerTick {
        int y = 0;       // desk position
        int length = 0;  // inwards from both ruler lines
        QString label;   // centimetres or inches; blank on most ticks
    };
    std::vector<RulerTick> Ruler(bool metric) const;
    // The two ruler lines' x positions and their top and bottom.
    int RulerRightX() const { return (PAPERWIDTH ? *PAPERWIDTH : 0) + 20; }
    bool HasArea() const { return BANDTYPE != std::uint8_t(BandType::GroupBreak); }
};

}  // namespace vesk
