#pragma once
// Helpers of the list and form tests: the program's tables in a temporary
// data folder, records to list, and the payment-order list as the program
// configures it.

#include <QList>
#include <QString>
#include <functional>

#include "browse/browse_list.h"
#include "browse/browse_view.h"
#include "support/data_folder.h"

namespace vesk::test {

// The data files and the settings file of this test in a fresh folder; every
// program table of thread 0 is closed again afterwards.
class BrowseData {
public:
    BrowseData();
    ~BrowseData();
    QString path() const { return folder_.path(); }
    QString layoutFile() const;

private:
    DataFolder folder_;
};

void closeProgramTables();

// Stored through a view of its own, so the tables under test keep their buffers.
void addOrder(quint32 nom, quint32 date, quint32 organization = 0, quint8 currency = 1);
void addOrders(int count);  // numbers 1..count, one day apart
void addCurrency(quint8 id, const QString& name);
void addOrganization(quint32 id, const QString& name);

// The designed format of the payment-order list and its 13 fields.
extern const QString kOrderFormat;
extern const QStringList kOrderFields;

// The payment-order list: tabs by number (search entry), by organization
// (filter "VES:ID_ORG = id_" on `organization`, with or without the key
// range) and by date.
struct OrderList {
    explicit OrderList(int pageSize = 10, bool keyRange = false);
    ~OrderList();
    BrowseView view;
    BrowseList list;
    qint64 organization = 0;  // the filter value the window shows
    int formCalls = 0;
    Request lastRequest = Request::None;  // RequestedAction as the form found it
    std::function<void()> form;           // what the form does; the default cancels
};

// Numbers of the orders on the page, top first.
QList<qint64> numbersOf(const BrowseList& list);
// The number of the selected order (0 with none).
qint64 selectedNumber(const BrowseList& list);

}  // namespace vesk::test
