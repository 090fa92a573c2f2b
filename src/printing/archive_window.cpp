/*
 * Stores the pages of a report in the report archive while a progress window shows how far it has
 * come. ArchiveReport fills the archive's setup, lets askForArchive complete it when a description
 * is missing or a question was wanted, opens the archive and hands it to storePages. That function
 * stores one page per timer tick, so cancelling is possible between pages. Its result decides the
 * end: 1 leads to finish, while 0 means the archive has already been removed. Once opened, the
 * archive is released either way.
 */
#include <QProgressBar>

#include "platform/picture/picture.h"
#include "platform/text/text.h"
#include "platform/ui/window.h"
#include "printing/archive.h"
#include "ui_ArchiveAsk.h"
#include "ui_ArchiveProgress.h"

namespace vesk {

namespace {

constexpr int kTickMs = 10;  // one page per tick

// "Архивация отчета": the description and whether to compress; false when
// the user cancelled.
bool askForArchive(QString& description, bool& compress, bool compressionOffered) {
    Window w(Ui::ArchiveAsk{}, QStringLiteral("Archive:Ask"));
    w.setTopLevel(true);
    w.open();
    w.setText(QStringLiteral("description"), QString());
    w.setChecked(QStringLiteral("compress"), compressionOffered);
    w.setEnabled(QStringLiteral("compress"), compressionOffered);
    // Stays false when the events run out without either button, so closing the window counts as
    // cancelling and the caller's values are left as they were.
    bool go = false;
    for (const Event& e : w.events()) {
        if (e.is(Event::Opened)) {
            w.setFocusTo(QStringLiteral("description"));
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("run"))) {
            description = clipRight(w.text(QStringLiteral("description")));
            compress = compressionOffered && w.checked(QStringLiteral("compress"));
            go = true;
            break;
        }
        if (e.is(Event::Accepted, QStringLiteral("cancel"))) break;
    }
    w.close();
    return go;
}

// The progress window: one page per tick of its timer, "О&тменить" removes
// the archive. Returns 1 when every page was stored.
int storePages(ReportArchive& archive) {
    // The divisor of the percentage below; ArchiveReport turns an empty page list away before
    // coming here.
    const int count = archive.pageCount();
    const QString ofCount = QStringLiteral(" из ") + QString::number(count);
    Window w(Ui::ArchiveProgress{}, QStringLiteral("Archive:Progress"));
    w.setTopLevel(true);
    w.open();
    w.setText(QStringLiteral("pageLine"), QStringLiteral("Архивируется страница 1") + ofCount);
    w.setText(QStringLiteral("percentLine"), QStringLiteral("Выполнено 0%"));
    auto* bar = w.control<QProgressBar>(QStringLiteral("progress"));
    w.setTimer(kTickMs);
    int result = 0;
    int page = 0;
    int shownPercent = 0;
    // Set wherever the archive is removed inside the loop, so the check after the loop does not
    // remove it a second time.
    bool removed = false;
    for (const Event& e : w.events()) {
        if (e.is(Event::Timer)) {
            ++page;
            // Whole percent, rounded down: 3 pages give 33, 66 and 100. With 400 pages the value
            // changes on every fourth page, and the comparison below spares the other ticks a
            // redraw.
            const int percent = page * 100 / count;
            w.setText(QStringLiteral("pageLine"),
                      QStringLiteral("Архивируется страница ") + QString::number(page) + ofCount);
            if (percent != shownPercent) {
                shownPercent = percent;
                w.setText(QStringLiteral("percentLine"),
                          QStringLiteral("Выполнено ") +
                              format(Value(qint64(percent)), QStringLiteral("@N3")).trimmed() +
                              QStringLiteral("%"));
                if (bar) bar->setValue(percent);
            }
            if (!archive.storePage(page)) {
                // A half-stored archive would pass for a whole one.
                archive.remove();
                removed = true;
                break;
            }
            if (page == count) {
                result = 1;
                break;
            }
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("cancel")) || e.is(Event::CloseRequest)) {
            archive.remove();
            removed = true;
            break;
        }
    }
    // Closed from outside (the program ending) before the last page.
    if (result == 0 && !removed) archive.remove();
    w.setTimer(0);
    w.close();
    return result;
}

}  // namespace

int ArchiveReport(const QStringList& pages, quint8 landscape, quint8 mode, quint8 ask,
                  const QString& name, const QString& description) {
    // No window is shown for an empty report.
    if (pages.isEmpty()) return 0;
    ReportArchive::Setup setup;
    setup.pages = pages;
    setup.landscape = landscape;
    setup.name = name;
    setup.description = description;
    setup.compress = mode == 2;
    // A blank description brings up the question even when ask is 0. Compression is offered there
    // in mode 2 alone, so the user can decline it but not add it.
    if (ask != 0 || clipRight(description).isEmpty()) {
        if (!askForArchive(setup.description, setup.compress, mode == 2)) return 0;
    }
    ReportArchive archive(setup);
    if (!archive.open()) return 0;
    const int result = storePages(archive);
    if (result == 1) archive.finish();
    archive.release();
    return result;
}

}  // namespace vesk
