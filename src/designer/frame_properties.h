#pragma once
// The frame properties window "Свойства кадра". It edits a working copy of
// the frame; the caller takes the copy over only when the window returns 1.
// FramePropertiesRules holds what the controls may do; the window binds them.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "reports/model/report_frame.h"
#include "reports/model/report_total.h"

namespace vesk {

// The template's colours are 0x00BBGGRR.
QColor colourFromBgr(std::int32_t bgr);
std::int32_t bgrFromColour(const QColor& colour);
// A frame font as the font dialog shows it, and back (the colour stays: the
// dialog does not choose one).
QFont fontFromReport(const ReportFont& font);
void fontToReport(const QFont& chosen, ReportFont& font);

class FramePropertiesRules {
public:
    // `horizontal` and `vertical` are the lists' choices joined by "|".
    FramePropertiesRules(ReportFrame& frame, const QString& horizontal, const QString& vertical);

    ReportFrame& frame() { return frame_; }
    const QStringList& horizontalChoices() const { return horizontal_; }
    // Without line splitting "Равномерно" is not offered.
    QStringList verticalChoices() const;
    // The lists' selections (1 first), within what they offer.
    int horizontalRow() const;
    int verticalRow() const;
    void setHorizontalRow(int row);
    void setVerticalRow(int row);

    bool pictureEnabled() const { return !frame_.IMAGEFRAME; }
    bool splitEnabled() const { return !frame_.IMAGEFRAME; }
    bool fillEnabled() const { return fill_; }

    // A picture file always splits; line splitting off drops "Равномерно".
    void setImage(bool on);
    void setSplit(bool on);
    // Ticking fill keeps no fill until a colour is chosen; clearing drops it.
    void setFill(bool on);
    void setMargins(int left, int right, int top, int bottom, int between);
    // One digit or blank.
    void setLineWidth(const QString& width);

    // Blanks the picture of a picture file and marks the template changed.
    void save(std::int32_t& modified);

private:
    void update();
    ReportFrame& frame_;
    QStringList horizontal_, vertical_;
    bool fill_ = false;
};

// Shows the window on `frame` (a working copy); 1 when the user saved.
int FramePropertiesWindow(ReportFrame& frame, LevelQueue& dictionary, std::int32_t& selection,
                          std::int32_t& modified);
// The window on a working copy of `frame`, taken over only when saved.
int EditFrameProperties(ReportFrame& frame, LevelQueue& dictionary, std::int32_t& selection,
                        std::int32_t& modified);

}  // namespace vesk
