/*
 * Holds the rules for editing a frame's properties, apart from any window, and converts colours
 * and fonts between template and Qt form. The setters write straight into the referenced frame,
 * limiting or ignoring values out of range. SPLITENABLE governs the vertical choices, so methods
 * that change it finish with update, which keeps ALIGNMENTV consistent. Only the fill tick is kept
 * outside the frame.
 */
#include "designer/frame_properties.h"

namespace vesk {

// Red is the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the low 24 are
// ignored.
QColor colourFromBgr(std::int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

std::int32_t bgrFromColour(const QColor& c) {
    return std::int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QFont fontFromReport(const ReportFont& f) {
    QFont font(f.NAME.trimmed());
    // Size 0 leaves Qt's default size, and a weight of 0 below becomes 400, the normal weight.
    if (f.SIZE) font.setPointSize(f.SIZE);
    const int weight = f.STYLE & ReportFont::WeightMask;
    font.setWeight(QFont::Weight(qBound(100, weight ? weight : 400, 900)));
    font.setItalic(f.STYLE & ReportFont::Italic);
    font.setUnderline(f.STYLE & ReportFont::Underline);
    font.setStrikeOut(f.STYLE & ReportFont::StrikeOut);
    return font;
}

void fontToReport(const QFont& chosen, ReportFont& f) {
    f.NAME = chosen.family().left(32);
    // Qt reports -1 for a font sized in pixels; the old size is kept then.
    if (chosen.pointSize() > 0) f.SIZE = std::uint8_t(qBound(1, chosen.pointSize(), 255));
    f.STYLE = int(chosen.weight()) | (chosen.italic() ? ReportFont::Italic : 0) |
              (chosen.underline() ? ReportFont::Underline : 0) |
              (chosen.strikeOut() ? ReportFont::StrikeOut : 0);
}

FramePropertiesRules::FramePropertiesRules(ReportFrame& frame, const QString& horizontal,
                                           const QString& vertical)
    : frame_(frame),
      horizontal_(horizontal.split(u'|')),
      vertical_(vertical.split(u'|')),
      fill_(frame.FILLCOLOR != -1) {
    // Corrects a frame that arrives with alignment 4 but no splitting.
    update();
}

QStringList FramePropertiesRules::verticalChoices() const {
    return frame_.SPLITENABLE ? vertical_ : vertical_.mid(0, 3);
}

// A list whose texts were replaced by fewer choices shows its last one.
int FramePropertiesRules::horizontalRow() const {
    return qBound(1, int(frame_.ALIGNMENTH), int(horizontal_.size()));
}

int FramePropertiesRules::verticalRow() const {
    return qBound(1, int(frame_.ALIGNMENTV), int(verticalChoices().size()));
}

void FramePropertiesRules::setHorizontalRow(int row) {
    // A row outside the list, such as 0, leaves the alignment as it was.
    if (row >= 1 && row <= horizontal_.size()) frame_.ALIGNMENTH = std::uint8_t(row);
}

void FramePropertiesRules::setVerticalRow(int row) {
    if (row >= 1 && row <= verticalChoices().size()) frame_.ALIGNMENTV = std::uint8_t(row);
}

void FramePropertiesRules::update() {
    // The fourth choice exists only with splitting, so 4 falls back to 2, the middle.
    if (!frame_.SPLITENABLE && frame_.ALIGNMENTV == 4) frame_.ALIGNMENTV = 2;
}

void FramePropertiesRules::setImage(bool on) {
    frame_.IMAGEFRAME = on ? 1 : 0;
    // Splitting follows the image flag both ways: turning the image off also turns splitting off.
    frame_.SPLITENABLE = frame_.IMAGEFRAME;
    update();
}

void FramePropertiesRules::setSplit(bool on) {
    if (!splitEnabled()) return;
    frame_.SPLITENABLE = on ? 1 : 0;
    update();
}

void FramePropertiesRules::setFill(bool on) {
    // The tick alone does not reach the frame. Saved without a colour, FILLCOLOR stays -1 and the
    // next window opens with fill off.
    fill_ = on;
    if (!on) frame_.FILLCOLOR = -1;
}

void FramePropertiesRules::setMargins(int left, int right, int top, int bottom, int between) {
    const auto margin = [](int v) { return std::int16_t(qBound(0, v, 999)); };
    frame_.OFFSETLEFT = margin(left);
    frame_.OFFSETRIGHT = margin(right);
    frame_.OFFSETTOP = margin(top);
    frame_.OFFSETBOTTOM = margin(bottom);
    frame_.OFFSETBETWEEN = margin(between);
}

void FramePropertiesRules::setLineWidth(const QString& width) {
    const QString w = width.trimmed();
    // Blank clears the width; anything but one digit is ignored and the old width stays.
    if (w.isEmpty())
        frame_.LINEWIDTH.clear();
    else if (w.size() == 1 && w[0] >= u'0' && w[0] <= u'9')
        frame_.LINEWIDTH = w;
}

void FramePropertiesRules::save(std::int32_t& modified) {
    if (frame_.IMAGEFRAME) frame_.PICTURE.clear();
    modified = 1;
}

}  // namespace vesk
