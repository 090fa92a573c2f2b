/*
 * Moves a test into its own temporary folder, gives the program's shared values a known start, and
 * adds or counts order and request records. The table work runs on a thread of its own. There the
 * file is upgraded first, then the table is used and released.
 */
#include "shell_fixture.h"

#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "platform/text/locale.h"
#include "shell/key_substitution.h"
#include "shell/program_main.h"
#include "support/driver.h"
#include "support/program_state.h"

namespace vesk::test {
namespace {

template <class Body>
void onOwnThread(Body body) {
    // The body is captured by reference, so it must finish without waiting for input:
    // runOnNewThread returns once everything is idle.
    runOnNewThread([&] { body(); });
}

template <class Table>
qint64 countRecords(Table& table, const QString& name) {
    // Stays -1 if the thread never reaches records(), so that differs from an empty table's 0.
    qint64 count = -1;
    onOwnThread([&] {
        UpgradeFile(table, name, false);
        UseTable(table);
        count = table.records();
        ReleaseTable(table);
    });
    return count;
}

}  // namespace

ShellData::ShellData() : previousFolder_(QDir::currentPath()) {
    QDir::setCurrent(data_.path());
    // What the start-up sets, without touching the folder's files: tests of
    // the start-up write their configuration first and then start.
    ProgramIniPath = LayoutIniPath = data_.file(QStringLiteral("vesk.ini"));
    resetProgramState();
    baseval = 1;
    BuildWord = QStringLiteral("32 bit");
    setRussianLocale();
    installKeySubstitutions();
    SumFormat.clear();
}

ShellData::~ShellData() {
    // Runs before data_ is destroyed, so the process has left the folder when it is removed.
    QDir::setCurrent(previousFolder_);
}

qint64 ShellData::orders() {
    return countRecords(VESK_PORUCH, VESK_PATH);
}
qint64 ShellData::requests() {
    return countRecords(VESK_TREB, TREB_PATH);
}

void ShellData::addOrders(int count) {
    onOwnThread([&] {
        UpgradeFile(VESK_PORUCH, VESK_PATH, false);
        UseTable(VESK_PORUCH);
        // Numbers start at 1 on every call: a count of 3 adds 1, 2 and 3.
        for (int i = 1; i <= count; ++i) {
            VESK_PORUCH.clear();
            VESK_PORUCH->NOM = quint32(i);
            VESK_PORUCH.add();
        }
        ReleaseTable(VESK_PORUCH);
    });
}

void ShellData::addRequests(int count) {
    onOwnThread([&] {
        UpgradeFile(VESK_TREB, TREB_PATH, false);
        UseTable(VESK_TREB);
        for (int i = 1; i <= count; ++i) {
            VESK_TREB.clear();
            VESK_TREB->NOM = quint32(i);
            VESK_TREB.add();
        }
        ReleaseTable(VESK_TREB);
    });
}

}  // namespace vesk::test
