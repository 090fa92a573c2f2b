// Jobs on the driver's own test tables (platform/storage/test_tables.h):
// the other station of the driver's tests.
//
//   open org 66 | close org | begin 5 org doc | commit | rollback
//   add org 9 Name | rename org 1 New name | adddoc 7 | fill doc 5000

#include "platform/storage/storage.h"
#include "platform/storage/test_tables.h"
#include "station_jobs.h"

namespace vesk::station {
namespace {

using namespace storage;

// A static inside the function keeps one table object for the whole run of the helper, so a table
// opened by one job is still open for the next.
Table<test::OrgRecord>& org() {
    static Table<test::OrgRecord> t{test::OrgDecl};
    return t;
}
Table<test::DocRecord>& doc() {
    static Table<test::DocRecord> t{test::DocDecl};
    return t;
}
TableBase* table(const QString& name) {
    // The name "doc" picks the documents; any other name, even an empty one, gives org. The cast
    // lets both branches share one pointer type.
    return name == QLatin1String("doc") ? static_cast<TableBase*>(&doc()) : &org();
}

const StationJob kOpen("open", [](const QStringList& a) {
    return table(a.value(0))->open(a.value(1).toInt());
});
const StationJob kClose("close", [](const QStringList& a) { return table(a.value(0))->close(); });
const StationJob kBegin("begin", [](const QStringList& a) {
    std::vector<TableBase*> tables;
    // The tables start at the second field: "begin 5 org doc" passes 5 and the tables org and doc.
    for (int i = 1; i < a.size(); ++i) tables.push_back(table(a[i]));
    return beginTransaction(a.value(0).toInt(), tables);
});
const StationJob kCommit("commit", [](const QStringList&) { return commitTransaction(); });
const StationJob kRollback("rollback", [](const QStringList&) { return rollbackTransaction(); });
const StationJob kAdd("add", [](const QStringList& a) {
    org().clear();
    org()->ID = a.value(1).toUInt();
    // The words from the third field on are joined again, so "add org 9 New name" stores "New
    // name".
    org()->NAME = a.mid(2).join(QLatin1Char(' '));
    return org().add();
});
const StationJob kRename("rename", [](const QStringList& a) {
    org().clear();
    org()->ID = a.value(1).toUInt();
    // The record is read by its key before the put rewrites it; a failed read returns its code and
    // changes nothing.
    if (const int rc = org().get(org().key(0))) return rc;
    org()->NAME = a.mid(2).join(QLatin1Char(' '));
    return org().put();
});
const StationJob kAddDoc("adddoc", [](const QStringList& a) {
    doc().clear();
    doc()->NOM = a.value(0).toUInt();
    return doc().add();
});
const StationJob kFill("fill", [](const QStringList& a) {
    int rc = 0;
    // Stops at the first add that fails and returns its code. "fill doc 5000" uses the numbers
    // 1000 to 5999.
    for (int i = 0; i < a.value(1).toInt() && rc == 0; ++i) {
        doc().clear();
        doc()->NOM = 1000 + quint32(i);
        doc()->PRIM = QString(255, QChar(u'ж'));
        rc = doc().add();
    }
    return rc;
});

}  // namespace
}  // namespace vesk::station
