/*
 * Paints the desk straight from the model, band by band, each band's frames after its own area, so
 * what comes later covers what came before. Desk coordinates are refreshed from the relative ones
 * just before use, except in a rectangle being dragged, whose desk place is ahead of its relative
 * one. PaintMarkers instead draws from marks already worked out by the editor. Both leave the
 * painter's state as they found it.
 */
#include "reports/editing/desk_painter.h"

#include <QFontMetricsF>
#include <QPainter>

#include "platform/pages/text_measure.h"
#include "reports/editing/frame_editing.h"
#include "reports/model/report_formatter.h"

namespace vesk {

namespace {

// The low byte is red, so 0xFF0000 comes out as blue, the colour of the handles. A value of -1
// would come out white, so a caller that uses -1 for "no colour" has to test for it first.
QColor colour(std::int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Text at the measuring resolution, scaled down to template units, so the
// desk breaks and places lines as the layout measured them.
void drawText(QPainter& p, const QPointF& at, const QString& text, const pages::FontSpec& font,
              double unitsPerInch) {
    const QFont f = pages::qfontFor(font);
    // Fonts are measured at 1000 units to the inch. With 100 template units per inch the scale is
    // 0.1, and a line measured as 1200 wide takes 120 on the desk.
    const double scale = unitsPerInch / 1000.0;
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    p.setFont(f);
    p.setPen(colour(font.colour));
    // Qt places text by its baseline; adding the ascent makes `at` the top left corner of the
    // line.
    p.drawText(QPointF(0, QFontMetricsF(f).ascent()), text);
    p.restore();
}

void drawHandles(QPainter& p, const DeskRectangle& r) {
    if (!r.HIGHLIGHTED) return;
    for (int i = 1; i <= 8; ++i) p.fillRect(r.HandleRect(i), colour(0xFF0000));
}

void drawSides(QPainter& p, const DeskRectangle& r, QRect area) {
    // Only the first character counts: "3" gives a pen of 0.9, while an empty or non-digit width
    // gives 0, which Qt draws as a one-pixel hairline.
    const int width =
        r.LINEWIDTH.isEmpty() || !r.LINEWIDTH[0].isDigit() ? 0 : r.LINEWIDTH[0].digitValue();
    p.setPen(QPen(colour(r.BORDERCOLOR), width * 0.3));
    // The corners use x + width because QRect's own right edge is one unit less. The right and
    // bottom lines therefore lie just outside the filled area.
    const QPoint tl = area.topLeft(), tr(area.x() + area.width(), area.y()),
                 bl(area.x(), area.y() + area.height()), br(tr.x(), bl.y());
    if (r.LEFTBORDER == 1) p.drawLine(tl, bl);
    if (r.RIGHTBORDER == 1) p.drawLine(tr, br);
    if (r.TOPBORDER == 1) p.drawLine(tl, tr);
    if (r.BOTTOMBORDER == 1) p.drawLine(bl, br);
}

}  // namespace

void PaintDesk(QPainter& p, const ReportFormatter& f, const QRect& dirty) {
    const double upi = f.LAYOUT.unitsPerInch();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);

    // Only what reaches into the dirty rectangle is drawn (all when it is null).
    const auto wanted = [&](const QRect& r) { return dirty.isNull() || dirty.intersects(r); };
    for (const auto& band : f.BANDS) {
        const ReportBand& b = *band;
        if (!b.RECTANGLE->DRAGGING) b.RECTANGLE->ToAbsolute();
        const QRect extent = b.TitleBar().united(
            QRect(0, b.RECTANGLE->ABSYPOSITION, b.RulerRightX() + 1, b.RECTANGLE->HEIGHT + 1));
        // A band skipped here takes its frames with it; they get no test of their own.
        if (!wanted(extent)) continue;
        p.fillRect(b.TitleBar(), colour(b.TitleBarColour()));
        pages::FontSpec captionFont;
        captionFont.name = QStringLiteral("Arial");
        captionFont.sizePt = 6;
        captionFont.weight = 700;
        captionFont.colour = b.CaptionColour();
        drawText(p, b.CaptionPosition(), b.Caption(), captionFont, upi);
        if (!b.HasArea()) continue;

        DeskRectangle& area = *b.RECTANGLE;
        // A rectangle being dragged shows where the drag has taken it.
        if (!area.DRAGGING) area.ToAbsolute();
        const QRect region = area.Region();
        // The sheet runs from the left ruler (x 10) over the paper's width,
        // margins included; the bands lie in its printable part.
        p.fillRect(QRect(10, region.y(), f.PAPERWIDTH, region.height()), Qt::white);
        drawSides(p, area, region);

        // The ruler down both sides of the area.
        p.setPen(QPen(Qt::black, 0));
        const int right = b.RulerRightX();
        p.drawLine(0, region.y(), 0, region.y() + region.height());
        p.drawLine(right, region.y(), right, region.y() + region.height());
        pages::FontSpec rulerFont;
        rulerFont.name = QStringLiteral("Arial");
        rulerFont.sizePt = 5;
        for (const ReportBand::RulerTick& t : b.Ruler(f.MetricUnits)) {
            p.setPen(QPen(Qt::black, 0));
            p.drawLine(0, t.y, t.length, t.y);
            p.drawLine(right - t.length, t.y, right, t.y);
            if (!t.label.isEmpty()) {
                drawText(p, QPointF(3, t.y - 7), t.label, rulerFont, upi);
                drawText(p, QPointF(f.PAPERWIDTH + 11, t.y - 7), t.label, rulerFont, upi);
            }
        }

        for (ReportFrame* frame : f.FramesOf(b)) {
            if (!frame->DRAGGING) frame->ToAbsolute();
            const QRect r = frame->Region();
            // The margin takes in the border lines, which lie at x + width and y + height, outside
            // the region itself.
            if (!wanted(r.adjusted(-1, -1, 2, 2))) continue;
            if (frame->FILLCOLOR != -1) p.fillRect(r, colour(frame->FILLCOLOR));
            drawSides(p, *frame, r);
            const pages::FontSpec font = frame->ResolveFont().pageFont();
            p.save();
            // Long text is cut at the frame's edge. The clip must be gone again before the handles
            // and the next frame are drawn, hence the save and restore around the text.
            p.setClipRect(r.adjusted(0, 0, 1, 1));
            for (const TextLine& line : frame->TEXTLINES)
                if (!line.text.trimmed().isEmpty())
                    drawText(p, QPointF(r.x() + line.dx, r.y() + line.dy), line.text, font, upi);
            p.restore();
            if (frame->DRAGGING) {
                p.setPen(QPen(Qt::red, 0));
                p.drawRect(r);
            }
            drawHandles(p, *frame);
        }
        // Drawn after the frames, so that a filled frame at the edge cannot cover the band's
        // handles.
        drawHandles(p, area);
    }
    p.restore();
}

void PaintMarkers(QPainter& p, const ReportFormatter& f, const DeskMarks& m) {
    if (!m.markersShown) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::red, 0));
    // The right strip starts 10 units past the paper's width because the paper itself starts at x
    // 10.
    const int rightStrip = f.PAPERWIDTH + 10;
    for (int x : {m.left, m.right}) p.drawLine(x, 0, x, 9);
    for (int y : {m.top, m.bottom}) {
        p.drawLine(0, y, 9, y);
        p.drawLine(rightStrip, y, rightStrip + 10, y);
    }
    p.restore();
}

}  // namespace vesk
