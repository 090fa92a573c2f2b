#pragma once
// The designer's desk drawn from the model: one painted surface, at 1:1 in
// template units (the widget scales the painter to its zoom). Bands show
// their grey title bar, caption, ruler and area; frames their fill, border
// lines and laid-out text; selected rectangles their sizer handles.

class QPainter;

namespace vesk {

class ReportFormatter;

void PaintDesk(QPainter& painter, const ReportFormatter& formatter);

}  // namespace vesk
