#pragma once
// The designer's desk drawn from the model: one painted surface, at 1:1 in
// template units (the widget scales the painter to its zoom). Bands show
// their grey title bar, caption, ruler and area; frames their fill, border
// lines and laid-out text; selected rectangles their sizer handles.

#include <QRect>

class QPainter;

namespace vesk {

class ReportFormatter;
struct DeskMarks;

// `dirty`: only bands and frames reaching into it are drawn (a drag
// repaints the place a frame left and the place it went to); null: all.
void PaintDesk(QPainter& painter, const ReportFormatter& formatter, const QRect& dirty = QRect());

// The selection's edges on the rulers: its left and right edge on the ruler
// above the paper, its top and bottom edge on the strips left and right of it.
void PaintMarkers(QPainter& painter, const ReportFormatter& formatter, const DeskMarks& marks);

}  // namespace vesk
