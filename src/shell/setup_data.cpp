#include "shell/setup_data.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <array>

#include "data/file_making.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "platform/storage/errors.h"
#include "platform/storage/transaction.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/wait.h"
#include "platform/ui/window.h"
#include "ui_SetupData.h"

namespace vesk {
namespace {

const QString kSumFormatDefault = QStringLiteral("-=0");
const QString kAddFailed =
    QStringLiteral("Ошибка добавления записи. Работа программы будет закончена");

// The standard texts of the fixed settings rows; row 3 holds the sum format
// the user chose and gets its default only when missing.
QString rowText(int row) {
    switch (row) {
        case 1:
            return QStringLiteral("СВОЯ ОРГАНИЗАЦИЯ РУБЛЕВАЯ");
        case 2:
            return QStringLiteral("СВОЯ ОРГАНИЗАЦИЯ ВАЛЮТНАЯ");
        case 3:
            return kSumFormatDefault;
        case 4:
            return QStringLiteral("ПОРУЧЕНИЕ:Очередность платежа");
        case 5:
            return QStringLiteral("ПОРУЧЕНИЕ:Вид оплаты");
        case 6:
            return QStringLiteral("ТРЕБОВАНИЕ:Очередность платежа");
        case 7:
            return QStringLiteral("ТРЕБОВАНИЕ:Вид оплаты");
    }
    return {};
}

struct TableAndName {
    storage::TableBase* table;
    const QString* name;
};

std::array<TableAndName, 6> preparedTables() {
    return {{{&ALIAS_ORG, &ORGANIZ_PATH},
             {&KONFIG, &KONFIG_PATH},
             {&ORGANIZ, &ORGANIZ_PATH},
             {&VESK_PORUCH, &VESK_PATH},
             {&VESK_TREB, &TREB_PATH},
             {&VALUTA, &VALUTA_PATH}}};
}

// 0 read, 35 missing, or the error of a read that failed otherwise.
int readSettingsRow(int row) {
    KONFIG.clear();
    KONFIG->NOM = quint8(row);
    return KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM")));
}

// Only a row that is missing is made: one that did not read for another
// reason is there all the same, and a second one would stand beside it. A
// row already right is left alone: a start writes nothing it need not.
// Without `write` it only tells whether a row needs writing.
bool restoreSettingsRows(bool write) {
    bool needed = false;
    for (int row = 1; row <= 7; ++row) {
        const int read = readSettingsRow(row);
        const bool missing = read == storage::RecordNotFound;
        if (!missing && (read != storage::NoError || row == 3 || KONFIG->NAME == rowText(row)))
            continue;
        needed = true;
        if (!write) break;
        if (missing) {
            KONFIG.clear();
            KONFIG->NOM = quint8(row);
            KONFIG->NAME = rowText(row);
            KONFIG.add();
        } else {
            KONFIG->NAME = rowText(row);
            KONFIG.put();
        }
    }
    return needed;
}

// A file's seeding goes in with one commit, which waits for the disk once.
// Where that transaction cannot be had or committed, the seeding is written
// record by record instead: it writes only what is missing or wrong, so
// running it again is safe. A file that needs nothing is not locked at all.
void seedInOneCommit(storage::TableBase& table, bool (*seed)(bool write)) {
    if (!seed(false)) return;
    {
        storage::Transaction transaction;
        if (transaction.begin(lockWaitSeconds(), {&table}) == storage::NoError) {
            seed(true);
            if (transaction.commit() == storage::NoError) return;
        }
    }
    seed(true);
}

// An add that another station beat us to is as good as our own: the record
// is there. Anything else ends the program.
void addOrEnd(storage::TableBase& table, const std::function<bool()>& readBack) {
    if (table.add() == 0) return;
    if (storage::errorCode() == storage::DuplicateKey && readBack()) return;
    haltBox(kAddFailed);
}

void addCurrency(quint8 id, const QString& name, const std::array<QString, 3>& whole,
                 const std::array<QString, 3>& hundredth) {
    VALUTA.clear();
    VALUTA->ID_VAL = id;
    VALUTA->NAME_VAL = name;
    VALUTA->CEL = whole;
    VALUTA->SOT = hundredth;
    addOrEnd(VALUTA, [id] {
        VALUTA.clear();
        VALUTA->ID_VAL = id;
        return VALUTA.get(VALUTA.key(QStringLiteral("VAL:BY_ID"))) == 0;
    });
}

// Without `write` it only tells whether the currencies need seeding.
bool seedCurrencies(bool write) {
    if (VALUTA.records() != 0) return false;
    if (!write) return true;
    addCurrency(1, QStringLiteral("Рубль"),
                {QStringLiteral("рубль"), QStringLiteral("рубля"), QStringLiteral("рублей")},
                {QStringLiteral("копейка"), QStringLiteral("копейки"), QStringLiteral("копеек")});
    addCurrency(2, QStringLiteral("Доллар США"),
                {QStringLiteral("доллар"), QStringLiteral("доллара"), QStringLiteral("долларов")},
                {QStringLiteral("цент"), QStringLiteral("цента"), QStringLiteral("центов")});
    return true;
}

void ensureSumFormatRow() {
    const int read = readSettingsRow(3);
    if (read == storage::NoError) return;
    KONFIG.clear();
    KONFIG->NOM = 3;
    KONFIG->ID = 0;
    KONFIG->NAME = kSumFormatDefault;
    // Unreadable, not missing: the standard sum format serves meanwhile.
    if (read != storage::RecordNotFound) return;
    addOrEnd(KONFIG, [] { return readSettingsRow(3) == storage::NoError; });
}

void centreOnScreen(QWidget* window) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), window->size());
        r.moveCenter(screen->availableGeometry().center());
        window->move(r.topLeft());
    }
}

}  // namespace

// Stations starting at once on one data folder need not take turns: the
// standard open makes each missing file once, and the seeding takes a
// record another station added first as its own.
void SetupData() {
    {
        const VersionRecording versions;  // written together at the brace
        for (const TableAndName& t : preparedTables())
            if (TableUseCount(*t.table) == 0) UpgradeFile(*t.table, *t.name, false);
    }
    for (const TableAndName& t : preparedTables()) UseTable(*t.table);

    Window w(Ui::SetupData{});
    w.setTopLevel(true);
    QWidget* box = w.widget();
    box->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // 159 x 18 dialog units.
    const QFontMetrics metrics(box->font());
    const int unitX = metrics.horizontalAdvance(
                          QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                      52;
    box->resize(QSize(159 * unitX / 4, 18 * metrics.height() / 8).expandedTo(box->sizeHint()));
    centreOnScreen(box);
    w.open();
    flushDisplay();

    seedInOneCommit(KONFIG, restoreSettingsRows);
    seedInOneCommit(VALUTA, seedCurrencies);
    ensureSumFormatRow();
    SumFormat = clipRight(KONFIG->NAME);

    for (const TableAndName& t : preparedTables()) ReleaseTable(*t.table);
    w.close();
    *ActionOutcome = Outcome::Cancelled;
}

}  // namespace vesk
