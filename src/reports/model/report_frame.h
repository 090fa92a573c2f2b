#pragma once
// One frame of a band: a rectangle that prints a text, the value of a
// formula or a picture file, with fill, border lines, font, inner margins
// and alignment. The designer's desk and the printed page both show it
// through the one text layout, so the desk shows what the page prints.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pages/page_image.h"
#include "reports/model/desk_rectangle.h"
#include "reports/model/measuring.h"
#include "reports/model/report_band.h"
#include "reports/model/report_font.h"

namespace vesk {

// What a layout needs from the formatter it belongs to.
struct LayoutSettings {
    std::shared_ptr<MeasuringSurface> surface;
    bool metric = true;     // template units of 0.5 mm, else 1/48 inch
    bool showMask = false;  // the designer shows formulas as samples of their pictures
    double unitsPerInch() const { return templateUnitsPerInch(metric); }
};

// The farthest position and the longest length a template holds, in
// template units: beyond every paper (ten metres), and small enough that
// the page keeps it at any scale.
inline constexpr std::int32_t kMaxPaperLength = 20000;
inline bool FitsPaper(std::int32_t v) {
    return v >= -kMaxPaperLength && v <= kMaxPaperLength;
}

// The print engine's factors from template units to report units (20 = 100 %).
struct PageScale {
    int h = 20;
    int v = 20;
    int hs(int x) const { return x * h; }
    int vs(int y) const { return y * v; }
};

// One laid-out text line: its text and its place inside the frame (template
// units on the desk, report units horizontally on a page).
struct TextLine {
    QString text;
    int dx = 0;
    int dy = 0;
    int width = 0;
};

class ReportFrame : public DeskRectangle {
public:
    ReportFrame() { Init(); }
    ReportFrame(const ReportFrame&) = default;
    ReportFrame& operator=(const ReportFrame&) = default;

    ReportBand* PARENTBAND = nullptr;
    QString NAME;      // 40
    QString PICTURE;   // 20
    QString CONTENTS;  // 255
    std::int32_t SPLITENABLE = 0;
    std::uint8_t ALIGNMENTH = 1;  // 1 left, 2 centre, 3 right, 4 both
    std::uint8_t ALIGNMENTV = 1;  // 1 top, 2 middle, 3 bottom, 4 spread
    ReportFont FONT;
    std::int16_t OFFSETLEFT = 0, OFFSETRIGHT = 0, OFFSETTOP = 0, OFFSETBOTTOM = 0,
                 OFFSETBETWEEN = 0;
    std::vector<TextLine> TEXTLINES;
    std::uint8_t IMAGEFRAME = 0;
    // The formatter's layout settings; without them the frame is not laid out.
    const LayoutSettings* LAYOUT = nullptr;

    void Init();
    // On the desk: the controls exist and the text is laid out.
    void ShowOnDesk();
    void Relayout();
    // Re-lays the text out when the size changed since the last layout.
    void Move(std::int32_t x, std::int32_t y) override;

    // Lays `text` out into TEXTLINES (blank: the frame's display text);
    // with a page scale the horizontal offsets are in report units.
    void LayoutText(const PageScale* target = nullptr);
    void LayoutText(const QString& text, const PageScale* target);
    // The text the frame shows: CONTENTS, or the sample of its picture when
    // the mask display is on and CONTENTS is a formula.
    QString DisplayText() const;

    // Appends the frame to a page: `origin` is the band's place on the page
    // (report units); `contents` is what it prints (the engine passes a
    // formula's value). Lines reaching below the band raise its EXTRAHEIGHT.
    void ShowOnPage(pages::PageImage& page, QPoint origin, const PageScale& scale,
                    const QString& contents);
    void ShowOnPage(pages::PageImage& page, QPoint origin, const PageScale& scale) {
        ShowOnPage(page, origin, scale, CONTENTS);
    }

    ReportFont ResolveFont() const;

    // Attributes copied between frames: everything but position, parent and layout.
    void CopyAttributesFrom(const ReportFrame& other);
};

// New-frame defaults in the section "DLXdefaults" of the user profile.
void LoadFrameDefaults(ReportFrame& frame, bool metric, const QString& profile = QString());
void SaveFrameDefaults(const ReportFrame& frame, const QString& profile = QString());

}  // namespace vesk
