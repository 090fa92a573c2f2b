/*
 * Gives the directory tests an empty set of data files, ways to store and read records, and access
 * to the lists and controls on screen. The record helpers ready their table on each call and leave
 * it open, so a DirectoryData must exist before the first of them is used. It closes the tables on
 * both ends of its life, which keeps the records of one test out of the next. The control helpers
 * turn a missing control into a test failure instead of using a null pointer.
 */
#include "directories_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include "browse/form_rules.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "support/driver.h"
#include "support/program_state.h"
#include "support/table_ready.h"

namespace vesk::test {

namespace {

// These live as long as the test program. A table added here must also be listed in closeAll(), or
// it would stay open on the files of an earlier test.
storage::Table<OrganizRecord> organizations{organizDeclaration()};
storage::Table<VeskRecord> orders{veskDeclaration()};
storage::Table<TrebRecord> requests{trebDeclaration()};
storage::Table<ValutaRecord> currencies{valutaDeclaration()};

void closeAll() {
    resetProgramState();
    for (storage::TableBase* t :
         QList<storage::TableBase*>{&organizations, &orders, &requests, &currencies})
        t->close();
}

template <class R>
QList<quint32> organizationsOf(storage::Table<R>& t) {
    ready(t);
    QList<quint32> ids;
    // One entry is added per record, so an organization with two orders appears twice.
    t.setKey(t.key(0));
    while (t.next() == 0) ids << t->ID_ORG;
    return ids;
}

}  // namespace

DirectoryData::DirectoryData() {
    // Closed before the program is pointed at the new folder, so that the next ready() opens the
    // files there.
    closeAll();
    resetProgramState(folder_.path());
    LayoutIniPath = folder_.file(QStringLiteral("layout.ini"));
}

DirectoryData::~DirectoryData() {
    // The body of a destructor runs before the members are destroyed, so the tables are closed
    // while folder_ still exists.
    closeAll();
    LayoutIniPath.clear();
}

void addOrganization(quint32 id, const QString& name, qint32 self, const QString& inn,
                     const QString& account) {
    ready(organizations);
    // Empties what the previous record left in the buffer; fields that are not set below would
    // otherwise carry over.
    organizations.clear();
    organizations->ID_ORG = id;
    organizations->NAME = name;
    organizations->SELF = self;
    organizations->INN = inn;
    organizations->R_C = account;
    // ASSERT_EQ leaves only this helper: the failure is recorded, but the calling test goes on.
    ASSERT_EQ(organizations.add(), 0) << name.toStdString();
}

void addOrder(quint32 nom, quint32 organization) {
    ready(orders);
    orders.clear();
    orders->NOM = nom;
    orders->ID_ORG = organization;
    orders->ID_VAL = 1;
    ASSERT_EQ(orders.add(), 0);
}

void addRequest(quint32 nom, quint32 organization) {
    ready(requests);
    requests.clear();
    requests->NOM = nom;
    requests->ID_ORG = organization;
    ASSERT_EQ(requests.add(), 0);
}

void addCurrency(quint8 id, const QString& name) {
    ready(currencies);
    currencies.clear();
    currencies->ID_VAL = id;
    currencies->NAME_VAL = name;
    ASSERT_EQ(currencies.add(), 0);
}

bool storedOrganization(quint32 id, OrganizRecord* out) {
    ready(organizations);
    organizations.clear();
    // get() searches by the values in the buffer, so the identifier is set after clear() and
    // before the call. out is written only when the record is found, and may be null to ask for
    // presence alone.
    organizations->ID_ORG = id;
    const bool found = organizations.get(organizations.key(QStringLiteral("ORG:BY_ID"))) == 0;
    if (found && out) *out = organizations.rec();
    return found;
}

QList<quint32> storedOrganizationIds() {
    ready(organizations);
    QList<quint32> ids;
    organizations.setKey(organizations.key(QStringLiteral("ORG:BY_ID")));
    while (organizations.next() == 0) ids << organizations->ID_ORG;
    return ids;
}

QList<quint8> storedCurrencyIds() {
    ready(currencies);
    QList<quint8> ids;
    currencies.setKey(currencies.key(QStringLiteral("VAL:BY_ID")));
    while (currencies.next() == 0) ids << currencies->ID_VAL;
    return ids;
}

QList<quint32> orderOrganizations() {
    return organizationsOf(orders);
}
QList<quint32> requestOrganizations() {
    return organizationsOf(requests);
}

QStringList listColumn(const QString& list, int column) {
    QStringList texts;
    auto* table = qobject_cast<QTableView*>(findControl(list));
    if (!table) {
        ADD_FAILURE() << "no list " << list.toStdString();
        return texts;
    }
    const QAbstractItemModel* m = table->model();
    // Testing m as well makes a list without a model yield no texts.
    for (int r = 0; m && r < m->rowCount(); ++r)
        texts << m->index(r, column).data().toString().trimmed();
    return texts;
}

void typeCharacter(const QString& control, QChar c) {
    QWidget* target = findControl(control);
    if (!target) {
        ADD_FAILURE() << "no control " << control.toStdString();
        return;
    }
    target->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
    // Backspace and the blank get their real key codes for handlers that compare them. Other
    // characters, Cyrillic ones included, travel in the text of the event.
    const Qt::Key key = c == u'\b'  ? Qt::Key_Backspace
                        : c == u' ' ? Qt::Key_Space
                                    : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(target, &release);
    // Lets the program react before the caller looks at the result.
    runUntilIdle();
}

}  // namespace vesk::test
