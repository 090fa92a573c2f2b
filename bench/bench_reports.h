#pragma once
// What the report engine's benchmarks share: a GUI application with its settings in a throwaway
// folder and the report texts in Russian.

#include <QGuiApplication>
#include <QTemporaryDir>

#include "bench_pages.h"
#include "reports/model/local_text.h"

namespace vesk::bench {

inline int runInReportsApp(int argc, char** argv) {
    offscreenUnlessChosen();
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QGuiApplication app(argc, argv);
    ReportLanguage = QStringLiteral("Russian");
    return runBenchmarks(argc, argv);
}

}  // namespace vesk::bench
