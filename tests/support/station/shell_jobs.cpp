// Jobs of the start-up: another station starting in the same folder.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QWidget>

#include "data/globals.h"
#include "platform/fiber/scheduler.h"
#include "shell/setup_data.h"
#include "station_jobs.h"
#include "support/driver.h"

namespace vesk::station {
namespace {

// setup-data: the start-up's data preparation with the folder as the
// current one; says every window left showing and the sum format.
const StationJob kSetupData("setup-data", [](const QStringList&) {
    QDir::setCurrent(dataFolder());
    ProgramIniPath = LayoutIniPath = dataFolder() + QStringLiteral("/vesk.ini");
    setDefaultDataPaths();
    const int thread = test::runOnNewThread([] { SetupData(); });
    if (!test::runUntil([thread] { return !threadAlive(thread); }, 60000)) return 1;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        say(QStringLiteral("window ") + w->windowTitle());
        for (QLabel* l : w->findChildren<QLabel*>()) say(QStringLiteral("  ") + l->text());
    }
    say(QStringLiteral("SumFormat=") + SumFormat);
    return 0;
});

}  // namespace
}  // namespace vesk::station
