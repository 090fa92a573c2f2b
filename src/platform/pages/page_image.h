#pragma once
// One printed page as a display list in report units (1/1000 inch), measured
// from the top left corner of the printable area. The engine fills it, the
// page file keeps it on disk, and one renderer draws it on any painter.
// Colours are 0x00BBGGRR; -1 is "none", and an item in no colour is not drawn.

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QVector>
#include <cstdint>
#include <variant>

namespace vesk::pages {

// A font as a template names it: a blank name or zero values are resolved by
// the caller before the run reaches the page.
struct FontSpec {
    QString name;             // "Arial Cyr", "Times New Roman", ...
    int sizePt = 10;          // points
    std::int32_t colour = 0;  // 0x00BBGGRR
    int weight = 400;         // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// A line of text whose top left corner is at `origin`; nothing is drawn
// outside `clip` (an empty clip means no clipping).
struct TextRun {
    QPoint origin;
    QString text;
    FontSpec font;
    QRect clip;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// A filled rectangle; `fill` is 0x00BBGGRR.
struct Box {
    QRect rect;
    std::int32_t fill = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// A straight line from `from` to `to`, `thickness` report units wide
// (0: the thinnest line the device draws).
struct Line {
    QPoint from;
    QPoint to;
    int thickness = 0;
    std::int32_t colour = 0;
    friend bool operator==(const Line&, const Line&) = default;
};

// A picture stretched into `rect`; `data` holds the file's bytes as read
// (BMP or JPEG), so the page file carries the picture with it.
struct Image {
    QRect rect;
    QByteArray data;
    friend bool operator==(const Image&, const Image&) = default;
};

using PageItem = std::variant<TextRun, Box, Line, Image>;

struct PageImage {
    // The paper as the page is drawn on it, in report units (A4 by default):
    // a landscape page is wider than it is tall.
    int width = 8268;
    int height = 11693;
    bool landscape = false;   // the template asked for landscape
    QVector<PageItem> items;  // drawn in order

    void addText(TextRun run) { items.push_back(std::move(run)); }
    void addBox(Box box) { items.push_back(box); }
    void addLine(Line line) { items.push_back(line); }
    void addImage(Image image) { items.push_back(std::move(image)); }
    friend bool operator==(const PageImage&, const PageImage&) = default;
};

}  // namespace vesk::pages
