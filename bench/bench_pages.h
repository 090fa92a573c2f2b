#pragma once
// What the benchmarks that draw or keep pages share: a widget application on the offscreen
// screen, and the register sheet they draw, store and compress.

#include <QApplication>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

#include "bench_support.h"
#include "platform/pages/page_image.h"

namespace vesk::bench {

// The offscreen screen, unless the caller asked for another.
inline void offscreenUnlessChosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks inside a widget application; `beforeExit` tidies up while it still lives.
inline int runInWidgetApp(int argc, char** argv, const std::function<void()>& beforeExit = {}) {
    offscreenUnlessChosen();
    QApplication app(argc, argv);
    const int result = runBenchmarks(argc, argv);
    if (beforeExit) beforeExit();
    return result;
}

// Whether the rows of a sheet repeat the same payee and purpose or each names its own, as real
// registers do (what compression sees).
enum class SheetCells { Repeated, Varied };

// Register sheet n: a heading, then 40 rows of five columns with their rules.
inline pages::PageImage registerSheet(int n, SheetCells cellsKind) {
    pages::PageImage page;
    const pages::FontSpec head{QStringLiteral("Arial Cyr"), 12, 0, 700};
    const pages::FontSpec body{QStringLiteral("Arial Cyr"), 9, 0, 400};
    page.addText(
        {QPoint(500, 400), QStringLiteral("Реестр платежных поручений, лист %1").arg(n), head, {}});
    const int columns[] = {500, 1300, 2300, 5000, 6300, 7700};
    const bool varied = cellsKind == SheetCells::Varied;
    for (int row = 0; row < 40; ++row) {
        const int y = 1000 + row * 240;
        page.addLine({QPoint(500, y), QPoint(7700, y), 5, 0});
        const QString payee = QStringLiteral("ООО «Ромашка и партнеры»");
        const QString purpose = QStringLiteral("Оплата по счету");
        const QString cells[] = {
            QString::number(n * 40 + row), QStringLiteral("26.12.2026"),
            varied ? payee + QStringLiteral(" %1").arg(row * 7919 % 1000) : payee,
            QStringLiteral("1 234 567,%1").arg(row % 100, 2, 10, QLatin1Char('0')),
            varied ? purpose + QStringLiteral(" %1").arg(n * 100 + row) : purpose};
        for (int c = 0; c < 5; ++c)
            page.addText({QPoint(columns[c] + 40, y + 30), cells[c], body,
                          QRect(columns[c], y, columns[c + 1] - columns[c], 240)});
    }
    for (int x : columns) page.addLine({QPoint(x, 1000), QPoint(x, 1000 + 40 * 240), 5, 0});
    return page;
}

}  // namespace vesk::bench
