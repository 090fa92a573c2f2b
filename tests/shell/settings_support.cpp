/*
 * Prepares, reads and changes table rows on behalf of the settings tests. A helper opens its table
 * inside the new thread, works through the table's current record and releases the table at the
 * end. Changes to a settings row fetch it by number first, so that the write or erase acts on that
 * row.
 */
#include "settings_support.h"

#include <gtest/gtest.h>

#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "platform/text/text.h"
#include "shell/setup_data.h"
#include "support/driver.h"

namespace vesk::test {

namespace {

// Runs `body` with KONFIG open on a thread of its own.
template <class Body>
void withKonfig(Body body) {
    runOnNewThread([&] {
        UpgradeFile(KONFIG, KONFIG_PATH, false);
        UseTable(KONFIG);
        body();
        ReleaseTable(KONFIG);
    });
}

// Clearing first leaves NOM as the one value set for the lookup. On success the row is the current
// record, which put and erase then act on.
bool readRow(int nom) {
    KONFIG.clear();
    KONFIG->NOM = quint8(nom);
    return KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM"))) == 0;
}

}  // namespace

void prepareSettings() {
    runOnNewThread([] { SetupData(); });
}

std::map<int, SettingsRow> settingsRows() {
    std::map<int, SettingsRow> rows;
    withKonfig([&] {
        // File order needs no key. Rows sharing a NOM would collapse into one map entry, the later
        // one winning.
        KONFIG.setFileOrder();
        while (KONFIG.next() == 0) rows[KONFIG->NOM] = {KONFIG->ID, clipRight(KONFIG->NAME)};
    });
    return rows;
}

void setSettingsValue(int nom, quint32 id) {
    withKonfig([&] {
        // A failed assertion returns from this lambda alone, so withKonfig still releases the
        // table.
        ASSERT_TRUE(readRow(nom));
        KONFIG->ID = id;
        ASSERT_EQ(KONFIG.put(), 0);
    });
}

void removeSettingsRow(int nom) {
    withKonfig([&] {
        ASSERT_TRUE(readRow(nom));
        ASSERT_EQ(KONFIG.erase(), 0);
    });
}

void addOrganization(quint32 id, const QString& name, qint32 self, const QString& inn,
                     const QString& account, const QString& bank) {
    runOnNewThread([&] {
        UpgradeFile(ORGANIZ, ORGANIZ_PATH, false);
        UseTable(ORGANIZ);
        ORGANIZ.clear();
        ORGANIZ->ID_ORG = id;
        ORGANIZ->NAME = name;
        ORGANIZ->SELF = self;
        ORGANIZ->INN = inn;
        ORGANIZ->R_C = account;
        ORGANIZ->BANK = bank;
        EXPECT_EQ(ORGANIZ.add(), 0) << qPrintable(name);
        ReleaseTable(ORGANIZ);
    });
}

}  // namespace vesk::test
