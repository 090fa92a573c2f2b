// A register of payment orders written as a PDF file, set against the same
// table drawn by hand with QPdfWriter and QPainter in the same run: the
// program reads its page files and draws them through its renderer, the hand
// peer draws the rows straight from the table, setting its font and pen only
// when they change. The two sides run in turn within every iteration.
//
// "x_hand" is the program's time over the hand-drawn one, "pdf_kB" and
// "hand_pdf_kB" the sizes of the two files.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>

#include "bench_pages.h"
#include "platform/pages/page_file.h"
#include "platform/pages/page_output.h"
#include "platform/pages/text_measure.h"

namespace {

using vesk::bench::minTime;
using vesk::bench::smoke;
using namespace vesk::pages;

// Template units of half a millimetre in report units (1/1000 inch).
int units(double halfMillimetres) {
    return int(std::lround(halfMillimetres * 500.0 / 25.4));
}

const int kLeft = units(30);
const int kTop = units(20);
// The shipped register's columns: number, date, payee, its tax number, its
// account, the amount.
const double kColumns[] = {0, 28, 68, 180, 224, 294, 370};
constexpr int kColumnCount = 6;
constexpr int kRowsPerPage = 56;

enum class Layout {
    Plain,           // column titles, rows, the sheet's number
    GroupsAndTotals  // also a payee's header every 14 rows and the sheet's total
};

const FontSpec kBody{QStringLiteral("Arial"), 8, 0, 400};
const FontSpec kBold{QStringLiteral("Arial"), 8, 0, 700};
const FontSpec kSmall{QStringLiteral("Arial"), 7, 0, 400};

// One row of the table: its texts, where they start, the borders under and
// beside its cells.
struct Cell {
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
};
struct Row {
    enum Kind { Titles, Order, Group, Total, SheetNumber } kind = Order;
    Cell cells[kColumnCount];
};

QString amount(int n) {
    return QStringLiteral("%1 %2,%3")
        .arg(n % 900 + 100)
        .arg(n * 37 % 1000, 3, 10, QLatin1Char('0'))
        .arg(n % 100, 2, 10, QLatin1Char('0'));
}

// The rows of sheet `sheet` of `sheets`.
QVector<Row> sheetRows(int sheet, int sheets, Layout layout) {
    QVector<Row> rows;
    Row titles{Row::Titles, {}};
    const char* heads[] = {"Номер", "Дата", "Получатель", "ИНН", "Расчетный счет", "Сумма"};
    for (int c = 0; c < kColumnCount; ++c)
        titles.cells[c] = {QString::fromUtf8(heads[c]), Qt::AlignHCenter};
    rows << titles;
    const bool groups = layout == Layout::GroupsAndTotals;
    for (int r = 0; r < kRowsPerPage; ++r) {
        const int n = sheet * kRowsPerPage + r + 1;
        const int payee = n * 7919 % 500 + 2;
        if (groups && r % 14 == 0)
            rows << Row{Row::Group,
                        {{QStringLiteral("Получатель: ООО «Ромашка и партнеры» № %1").arg(payee)}}};
        rows << Row{Row::Order,
                    {{QString::number(n), Qt::AlignRight},
                     {QStringLiteral("%1.%2.2026")
                          .arg(n % 28 + 1, 2, 10, QLatin1Char('0'))
                          .arg(n % 12 + 1, 2, 10, QLatin1Char('0')),
                      Qt::AlignHCenter},
                     {QStringLiteral("ООО «Ромашка и партнеры» № %1").arg(payee)},
                     {QString::number(7700000000ull + payee)},
                     {QStringLiteral("4070281000000000%1").arg(payee, 4, 10, QLatin1Char('0'))},
                     {amount(n), Qt::AlignRight}}};
    }
    if (groups)
        rows << Row{
            Row::Total,
            {{}, {}, {}, {}, {QStringLiteral("Итого по листу")}, {amount(sheet), Qt::AlignRight}}};
    rows << Row{Row::SheetNumber,
                {{},
                 {},
                 {},
                 {},
                 {},
                 {QStringLiteral("Лист %1 из %2").arg(sheet + 1).arg(sheets), Qt::AlignRight}}};
    return rows;
}

const FontSpec& fontOf(Row::Kind kind) {
    switch (kind) {
        case Row::Titles:
        case Row::Group:
        case Row::Total:
            return kBold;
        case Row::SheetNumber:
            return kSmall;
        case Row::Order:
            break;
    }
    return kBody;
}

int heightOf(Row::Kind kind) {
    return units(kind == Row::Titles ? 12 : 9);
}

// Where a cell's text starts, as the engine places it (one unit in from a
// side it leans on, centred in the middle of a title).
QPoint textOrigin(const Row& row, int column, int top) {
    const Cell& cell = row.cells[column];
    const int left = kLeft + units(kColumns[column]);
    const int right =
        kLeft + units(row.kind == Row::Group ? kColumns[kColumnCount] : kColumns[column + 1]);
    const FontSpec& font = fontOf(row.kind);
    const int width = textWidth(font, cell.text, 1000.0);
    int x = left + units(1);
    if (cell.align & Qt::AlignRight) x = right - units(1) - width;
    if (cell.align & Qt::AlignHCenter) x = (left + right - width) / 2;
    const int y = row.kind == Row::Titles
                      ? top + (heightOf(row.kind) - lineHeight(font, 1000.0)) / 2
                      : top + units(1);
    return {x, y};
}

// Calls `text(origin, cell, font)` for every text and `line(from, to)` for
// every border of sheet `rows`, in the order a band prints them.
template <class Text, class Rule>
void eachItem(const QVector<Row>& rows, Text&& text, Rule&& line) {
    int top = kTop;
    for (const Row& row : rows) {
        const int height = heightOf(row.kind);
        for (int c = 0; c < kColumnCount; ++c) {
            const Cell& cell = row.cells[c];
            if (!cell.text.isEmpty()) text(textOrigin(row, c, top), cell, fontOf(row.kind));
            if (row.kind != Row::Titles && row.kind != Row::Order) continue;
            const int left = kLeft + units(kColumns[c]), right = kLeft + units(kColumns[c + 1]);
            if (c == 0) line(QPoint(left, top), QPoint(left, top + height));
            line(QPoint(right, top), QPoint(right, top + height));
            if (row.kind == Row::Titles) line(QPoint(left, top), QPoint(right, top));
            line(QPoint(left, top + height), QPoint(right, top + height));
        }
        top += height;
    }
}

PageImage sheetImage(const QVector<Row>& rows) {
    PageImage page;
    eachItem(
        rows,
        [&](QPoint at, const Cell& cell, const FontSpec& font) {
            page.addText({at, cell.text, font, {}});
        },
        [&](QPoint from, QPoint to) {
            page.addLine({from, to, 0, 0});
        });
    return page;
}

// The hand-drawn table: one writer, the page drawn at the measuring
// resolution, the pen set once, the font when a row's differs.
void drawByHand(const QVector<QVector<Row>>& sheets, const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setResolution(int(kMeasureDpi));
    writer.setCreator(QStringLiteral("hand"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&writer);
    p.setPen(QPen(Qt::black, 0));
    const double perUnit = kMeasureDpi / 1000.0;
    const auto at = [perUnit](QPoint u) { return QPointF(u.x() * perUnit, u.y() * perUnit); };
    const FontSpec* current = nullptr;
    for (int s = 0; s < sheets.size(); ++s) {
        if (s > 0) writer.newPage();
        eachItem(
            sheets[s],
            [&](QPoint origin, const Cell& cell, const FontSpec& font) {
                const MeasuringFont& measuring = measuringFont(font);
                if (current != &font) p.setFont(measuring.font);
                current = &font;
                p.drawText(at(origin) + QPointF(0, measuring.metrics.ascent()), cell.text);
            },
            [&](QPoint from, QPoint to) { p.drawLine(at(from), at(to)); });
    }
}

using Clock = std::chrono::steady_clock;

void BM_RegisterPdf(benchmark::State& state) {
    const Layout layout = Layout(state.range(0));
    const int count = smoke() ? 2 : 20;
    QTemporaryDir dir;
    QVector<QVector<Row>> sheets;
    QStringList pageFiles;
    for (int s = 0; s < count; ++s) {
        sheets << sheetRows(s, count, layout);
        pageFiles << dir.filePath(QStringLiteral("%1.vpg").arg(s + 1));
        writePageFile(sheetImage(sheets.back()), pageFiles.back());
    }
    const QString own = dir.filePath(QStringLiteral("own.pdf"));
    const QString hand = dir.filePath(QStringLiteral("hand.pdf"));
    drawByHand(sheets, hand);  // the fonts into their caches for both sides
    Clock::duration ownTime{}, handTime{};
    const auto timed = [](Clock::duration& total, auto&& work) {
        const auto start = Clock::now();
        work();
        total += Clock::now() - start;
    };
    const auto ownSide = [&] {
        if (!writePdf(pageFiles, own)) state.SkipWithError("the PDF was not written");
    };
    const auto handSide = [&] { drawByHand(sheets, hand); };
    bool ownFirst = true;  // the sides take turns to go first
    for (auto _ : state) {
        if (ownFirst) timed(ownTime, ownSide);
        timed(handTime, handSide);
        if (!ownFirst) timed(ownTime, ownSide);
        ownFirst = !ownFirst;
    }
    const double pages = double(count) * double(state.iterations());
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    state.counters["pages_per_s"] = pages / seconds(ownTime);
    state.counters["hand_pages_per_s"] = pages / seconds(handTime);
    state.counters["x_hand"] = seconds(ownTime) / seconds(handTime);
    state.counters["pdf_kB"] = double(QFileInfo(own).size()) / 1024;
    state.counters["hand_pdf_kB"] = double(QFileInfo(hand).size()) / 1024;
}
BENCHMARK(BM_RegisterPdf)
    ->ArgName("groups_and_totals")
    ->Arg(int(Layout::Plain))
    ->Arg(int(Layout::GroupsAndTotals))
    ->MinTime(minTime())
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::runInWidgetApp(argc, argv);
}
