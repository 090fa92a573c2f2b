/*
 * Seeds the database each document test starts from and gives the tests a direct way to read and
 * write it beside the forms. SetUp resets the program, registers its windows, then fills settings,
 * currencies and organizations, partly through the same helpers the tests call later. Table access
 * goes through withTables, which runs the given body on a new thread, so callers use the results
 * as soon as it returns. TearDown closes what is still open before it resets the program again.
 */
#include "documents_fixture.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "browse/form_rules.h"
#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "directories/directories.h"
#include "documents/documents_procedures.h"
#include "platform/fiber/scheduler.h"
#include "platform/picture/picture.h"
#include "platform/text/locale.h"
#include "platform/ui/window.h"
#include "support/driver.h"
#include "support/program_state.h"

namespace vesk::test {

namespace {

void closeTablesHere() {
    resetProgramState();
}

// Reads by number from the first record until next() reports anything but NoError; an empty table
// gives an empty vector. The records are collected in a vector, so they can be used after the
// tables are released.
template <class R>
std::vector<R> stored(storage::Table<R>& table) {
    std::vector<R> records;
    withTables({&table}, [&] {
        table.setKey(table.key(QStringLiteral("BY_NOM")));
        while (table.next() == storage::NoError) records.push_back(table.rec());
    });
    return records;
}

}  // namespace

// The order matters: the state is reset onto this test's folder first, then both ini paths are
// pointed into it, and rows are added only after that.
void DocumentsTest::SetUp() {
    resetProgramState(data_.path());
    ProgramIniPath = LayoutIniPath = data_.file(QStringLiteral("vesk.ini"));
    setRussianLocale();
    PreviousValues::clearAll();
    registerDirectoriesProcedures();
    registerDocumentsProcedures();

    // Every data file exists before the test starts, as after the program's start-up.
    withTables({&ALIAS_ORG, &KONFIG, &ORGANIZ, &VESK_PORUCH, &VESK_TREB, &VALUTA}, [] {
        const char* texts[] = {"СВОЯ ОРГАНИЗАЦИЯ РУБЛЕВАЯ",
                               "СВОЯ ОРГАНИЗАЦИЯ ВАЛЮТНАЯ",
                               "-=0",
                               "ПОРУЧЕНИЕ:Очередность платежа",
                               "ПОРУЧЕНИЕ:Вид оплаты",
                               "ТРЕБОВАНИЕ:Очередность платежа",
                               "ТРЕБОВАНИЕ:Вид оплаты"};
        // Row n takes texts[n - 1], so the position in the array is the settings row number: "-=0"
        // lands in row 3. The identifiers are filled in below by setSettingsRow.
        for (int n = 1; n <= 7; ++n) {
            KONFIG.clear();
            KONFIG->NOM = quint8(n);
            KONFIG->NAME = QString::fromUtf8(texts[n - 1]);
            KONFIG.add();
        }
        VALUTA.clear();
        VALUTA->ID_VAL = 1;
        VALUTA->NAME_VAL = QStringLiteral("Рубль");
        VALUTA->CEL = {QStringLiteral("рубль"), QStringLiteral("рубля"), QStringLiteral("рублей")};
        VALUTA->SOT = {QStringLiteral("копейка"), QStringLiteral("копейки"),
                       QStringLiteral("копеек")};
        VALUTA.add();
        VALUTA.clear();
        VALUTA->ID_VAL = 2;
        VALUTA->NAME_VAL = QStringLiteral("Доллар США");
        VALUTA.add();
    });
    // Identifiers are handed out in call order from an empty table, 1 to 4, and must match
    // kOwnRouble to kVasilek in the header. Add new organizations after these four.
    addOrganization(QStringLiteral("ООО Свои рубли"), true, QStringLiteral("7700000001"));
    addOrganization(QStringLiteral("ООО Свои валюты"), true, QStringLiteral("7700000002"));
    addOrganization(QStringLiteral("ООО Ромашка"), false, QStringLiteral("5000000003"));
    addOrganization(QStringLiteral("АО Василек"), false, QStringLiteral("5000000004"));
    setSettingsRow(1, kOwnRouble);
    setSettingsRow(2, kOwnCurrency);
    // By their texts, rows 4 and 5 are the defaults of a payment order and rows 6 and 7 those of a
    // request. The four values differ, so a form that reads the wrong row shows a wrong number.
    setSettingsRow(4, 5);
    setSettingsRow(5, 1);
    setSettingsRow(6, 3);
    setSettingsRow(7, 2);
}

// The 20 rounds are a limit, so a form that refuses to close cannot hang the run. Threads that
// remain fail the test at the check below.
void DocumentsTest::TearDown() {
    // Whatever a failed test left open is closed as the user would.
    for (int round = 0; round < 20 && liveThreadCount() > 0; ++round) {
        const QList<Window*> open = Window::allOpenWindows();
        if (open.isEmpty()) break;
        closeWindow(open.back());
        runUntilIdle();
    }
    EXPECT_EQ(liveThreadCount(), 0);
    closeTablesHere();
}

void withTables(std::initializer_list<storage::TableBase*> tables,
                const std::function<void()>& body) {
    std::vector<storage::TableBase*> list(tables);
    // The lambda holds `list` and `body` by reference, and callers read their captured variables
    // right after the call, so the body has to be finished when this returns. `taken` is declared
    // before the body runs and outlives it.
    runOnNewThread([&] {
        TakenTables taken;
        taken.take(list);
        body();
    });
}

// Updates the row, or adds it when the lookup by NOM fails. A null name leaves the stored text
// alone, while an empty one that is not null replaces it. An ASSERT here leaves only the lambda,
// so the caller still goes on after a failure.
void setSettingsRow(int number, quint32 id, const QString& name) {
    withTables({&KONFIG}, [&] {
        KONFIG.clear();
        KONFIG->NOM = quint8(number);
        if (KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM"))) != storage::NoError) {
            KONFIG.clear();
            KONFIG->NOM = quint8(number);
            KONFIG->ID = id;
            KONFIG->NAME = name;
            ASSERT_EQ(KONFIG.add(), 0);
            return;
        }
        KONFIG->ID = id;
        if (!name.isNull()) KONFIG->NAME = name;
        ASSERT_EQ(KONFIG.put(), 0);
    });
}

quint32 addOrganization(const QString& name, bool own, const QString& inn) {
    quint32 id = 0;
    withTables({&ORGANIZ}, [&] {
        ORGANIZ.setKey(ORGANIZ.key(QStringLiteral("ORG:BY_ID")));
        // previous() right after setKey gives the last record of the key, which holds the highest
        // identifier. With the four seeded rows the next one is 5; an empty table starts at 1.
        id = ORGANIZ.previous() == storage::NoError ? ORGANIZ->ID_ORG + 1 : 1;
        ORGANIZ.clear();
        ORGANIZ->ID_ORG = id;
        ORGANIZ->NAME = name;
        ORGANIZ->INN = inn;
        ORGANIZ->BANK = QStringLiteral("Банк ") + name;
        ORGANIZ->SELF = own ? 1 : 0;
        ASSERT_EQ(ORGANIZ.add(), 0);
    });
    return id;
}

quint8 addCurrency(const QString& name) {
    quint8 id = 0;
    withTables({&VALUTA}, [&] {
        VALUTA.setKey(VALUTA.key(QStringLiteral("VAL:BY_ID")));
        // After the seeded rouble (1) and dollar (2) the first added currency gets 3, a number the
        // tests rely on.
        id = VALUTA.previous() == storage::NoError ? quint8(VALUTA->ID_VAL + 1) : 1;
        VALUTA.clear();
        VALUTA->ID_VAL = id;
        VALUTA->NAME_VAL = name;
        ASSERT_EQ(VALUTA.add(), 0);
    });
    return id;
}

void addOrder(const VeskRecord& o) {
    withTables({&VESK_PORUCH}, [&] {
        VESK_PORUCH.clear();
        VESK_PORUCH.rec() = o;
        ASSERT_EQ(VESK_PORUCH.add(), 0);
    });
}

void addRequest(const TrebRecord& r) {
    withTables({&VESK_TREB}, [&] {
        VESK_TREB.clear();
        VESK_TREB.rec() = r;
        ASSERT_EQ(VESK_TREB.add(), 0);
    });
}

QString dateText(int day) {
    return format(Value(qint64(day)), u"@D6.").trimmed();
}

int dayShown(const QString& shown, int before) {
    // Two candidates are enough: if `before` was read just before midnight and the form opened
    // just after it, the form shows before + 1.
    for (int day : {before, before + 1})
        if (shown == dateText(day)) return day;
    ADD_FAILURE() << "the form shows " << shown.toStdString() << ", not "
                  << dateText(before).toStdString() << " or the day after";
    return -1;
}

Decimal money(const char* text) {
    return Decimal::parse(QString::fromUtf8(text)).value();
}

// The payment term equals the date, and the currency and own organization are the rouble pair of
// settings row 1. Tests that need something else change the returned record before storing it.
VeskRecord order(quint32 number, quint32 date, const QString& sum, quint32 organization) {
    VeskRecord o;
    o.NOM = number;
    o.DATA = date;
    o.DATE_POL = date;
    o.SUMMA1 = Decimal::parse(sum).value();
    o.ID_ORG = organization;
    o.ID_VAL = 1;
    o.ID_SELF = kOwnRouble;
    o.VID_VESKEG = QStringLiteral("ПОЧТОЙ");
    return o;
}

TrebRecord request(quint32 number, quint32 date, const QString& sum, quint32 organization) {
    TrebRecord r;
    r.NOM = number;
    r.DATA = date;
    r.DATE_POL = date;
    r.SUMMA1 = Decimal::parse(sum).value();
    r.ID_ORG = organization;
    r.ID_VAL = 1;
    r.ID_SELF = kOwnRouble;
    r.VID_VESKEG = QStringLiteral("ПОЧТОЙ");
    return r;
}

std::vector<VeskRecord> storedOrders() {
    return stored(VESK_PORUCH);
}
std::vector<TrebRecord> storedRequests() {
    return stored(VESK_TREB);
}

// The numbers come in ascending order whatever the order of adding, so tests can compare them with
// a literal list.
std::vector<quint32> orderNumbers() {
    std::vector<quint32> numbers;
    for (const VeskRecord& o : storedOrders()) numbers.push_back(o.NOM);
    return numbers;
}

std::vector<quint32> requestNumbers() {
    std::vector<quint32> numbers;
    for (const TrebRecord& r : storedRequests()) numbers.push_back(r.NOM);
    return numbers;
}

}  // namespace vesk::test
