/*
 * Lets the user name a partner file, runs the import on it and shows progress and log. The path
 * passes through PartnerFileName, which the entry and the file dialog fill and runImport reads.
 * One PartnerImport serves every run in the window, so its log grows from run to run.
 */
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTreeWidget>
#include <algorithm>
#include <climits>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/procedure_names.h"
#include "data/tables.h"
#include "data/window_position.h"
#include "directories/import_partner.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/wait.h"
#include "platform/ui/window.h"
#include "ui_ImportPartner.h"

namespace vesk {

namespace {

constexpr int kPathWidth = 200;  // the entry's picture "@s200"
constexpr int kRedrawMs = 40;    // how often the bar is drawn during a run

void showLog(Window& w, const QStringList& log) {
    auto* list = w.control<QTreeWidget>(QStringLiteral("log"));
    if (!list) return;
    for (int i = list->topLevelItemCount(); i < log.size(); ++i)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{log[i]}));
    if (list->topLevelItemCount() > 0)
        list->scrollToItem(list->topLevelItem(list->topLevelItemCount() - 1));
}

void runImport(Window& w, PartnerImport& import) {
    // The progress callback below captures this pointer and the timer by reference. Both end with
    // this function, so the callback must be set anew for each run, as is done here.
    auto* bar = w.control<QProgressBar>(QStringLiteral("progress"));
    QElapsedTimer sinceDrawn;
    sinceDrawn.start();
    import.progress = [&](qint64 read, qint64 total) { if (!bar) return;
    // The bar's range is an int; a file could count more records.
    const qint64 scale = std::max<qint64>(1, (total + INT_MAX - 1) / INT_MAX);
    if (read == 0) {
        // At least 1, because Qt shows a bar with the range 0 to 0 as busy. For 3,000,000,000
        // records the scale is 2 and the range ends at 1,500,000,000.
        bar->setRange(0, int(std::max<qint64>(total / scale, 1)));
        bar->setValue(0);
    } else if (read < total && sinceDrawn.elapsed() < kRedrawMs) {
        // Redrawing for every record would slow the run. The last record, where read equals total,
        // is drawn without waiting.
        return;
    }
    bar->setValue(int(std::min<qint64>(read / scale, bar->maximum())));
    flushDisplay();
    sinceDrawn.restart();
};
{
    // The inner block ends the wait cursor before the log is shown.
    WaitCursor wait;
    import.run(PartnerFileName.get());
}
showLog(w, import.log);
}  // namespace

}  // namespace vesk

void ImportPartner() {
    TakeRequestedAction();
    PartnerFileName.get().clear();
    // PartnerImport::run needs ORGANIZ open on this thread, so it is held until the window has
    // closed.
    TakenTables tables{&ORGANIZ};
    PartnerImport import;

    Window w(Ui::ImportPartner{}, kImportPartner);
    w.open();
    RestoreWindowPosition(w, LayoutIniPath, kImportPartner);
    w.setText(QStringLiteral("file"), PartnerFileName.get());

    for (const Event& e : w.events()) {
        if (e.is(Event::Opened)) {
            w.setFocusTo(QStringLiteral("file"));
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("file"))) {
            PartnerFileName.get() = clipRight(w.text(QStringLiteral("file")));
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("browse"))) {
            QString path = PartnerFileName.get();
            if (chooseOpenFile(path, QStringLiteral("Справочник партнеров БЭСТ"),
                               QStringLiteral("Файлы баз данных (*.dbf);;Все файлы (*)"))) {
                // A path cut to the entry's width would name another file.
                if (path.size() > kPathWidth) {
                    // The earlier path stays in both the entry and PartnerFileName. A path of
                    // exactly 200 characters is still taken.
                    beep();
                    continue;
                }
                PartnerFileName.get() = path;
                w.setText(QStringLiteral("file"), PartnerFileName.get());
            }
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("start"))) {
            // A path typed and not yet completed counts too.
            PartnerFileName.get() = clipRight(w.text(QStringLiteral("file")));
            runImport(w, import);
            continue;
        }
    }
    // Saved while the window still exists, before close().
    SaveWindowPosition(w, LayoutIniPath, kImportPartner);
    w.close();
    tables.release();
    ReturnOutcome(Outcome::Cancelled);
}

}  // namespace vesk
