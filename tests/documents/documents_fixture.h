#pragma once
// The payment-document tests: a data folder with the settings rows, the two
// main currencies and a few organizations, the program's windows registered
// by name, and helpers that read and write the document tables on a thread
// of their own (so that the test's threads keep their open state).

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

#include "data/tables.h"
#include "platform/storage/table.h"
#include "support/data_folder.h"

namespace vesk {
class Window;
}

namespace vesk::test {

class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString file(const QString& name) const { return data_.file(name); }

    DataFolder data_;
};

// Runs `body` on a new thread with the tables taken (upgraded, opened).
void withTables(std::initializer_list<storage::TableBase*> tables,
                const std::function<void()>& body);

// Settings row `number` gets the value `id` (and the text, when given).
void setSettingsRow(int number, quint32 id, const QString& name = QString());
// Adds an organization; returns its identifier (the next free one).
quint32 addOrganization(const QString& name, bool own = false, const QString& inn = QString());
// Adds a currency with the next free identifier; returns it.
quint8 addCurrency(const QString& name);

void addOrder(const VeskRecord& order);
void addRequest(const TrebRecord& request);
VeskRecord order(quint32 number, quint32 date, const QString& sum, quint32 organization = 0);
TrebRecord request(quint32 number, quint32 date, const QString& sum, quint32 organization = 0);
// Every stored order (request) in number order.
std::vector<VeskRecord> storedOrders();
std::vector<TrebRecord> storedRequests();
std::vector<quint32> orderNumbers();
std::vector<quint32> requestNumbers();

Decimal money(const char* text);
// A day as the forms show it, without the blank that stands for a leading
// zero ("4.01.2027"): the tests compare it with trimmed control texts.
QString dateText(int day);
// The day a form took as today, from the date it shows: `before` (today
// just before the form opened) or the day after, for a test that runs
// across midnight; -1 (and a failure) when it shows neither.
int dayShown(const QString& shown, int before);

// Identifiers of the seeded organizations.
inline constexpr quint32 kOwnRouble = 1;    // "ООО Свои рубли", own, settings row 1
inline constexpr quint32 kOwnCurrency = 2;  // "ООО Свои валюты", own, settings row 2
inline constexpr quint32 kRomashka = 3;     // "ООО Ромашка"
inline constexpr quint32 kVasilek = 4;      // "АО Василек"

}  // namespace vesk::test
