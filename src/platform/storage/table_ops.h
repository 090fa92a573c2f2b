#pragma once
// Helpers shared by the table's operations.

#include <QString>
#include <QVarLengthArray>
#include <vector>

#include "platform/storage/errors.h"
#include "platform/values/value.h"

namespace vesk::storage {
class TableBase;
namespace detail {

class Connection;
struct SqlSet;

void setErrorKey(const QString& key);
// The keys of the file were rebuilt: a check that found it damaged is due again.
void keysRebuilt(const QString& path);
// A read met a damaged page of the file: its next open gives 46.
void keysDamaged(const QString& path);

inline int fail(int code) {
    setError(code);
    return code;
}
inline int succeed() {
    clearError();
    return 0;
}

// A record's place in an order, as position strings carry it.
struct Position {
    int order = -1;  // key index, -1 file order
    qint64 id = 0;
    qint64 uid = 0;
    qint64 revision = 0;
    std::vector<Value> values;  // the key's stored values
};
QString encodePosition(const Position& p);
// The same built on the stack (every row of a list takes one, and every
// lookup a key written alike): the head, then each key value; text() makes
// the string once, at its size.
class PositionText {
public:
    void start(int order, qint64 id, qint64 uid, qint64 revision);
    void clear() { chars_.clear(); }
    void append(const Value& v);
    void append(QChar c) { chars_.append(c); }
    QStringView view() const { return QStringView(chars_.constData(), chars_.size()); }
    QString text() const { return view().toString(); }

private:
    void appendLatin1(const char* from, const char* to);
    void appendNumber(qint64 n);
    QVarLengthArray<QChar, 128> chars_;
};
bool decodePosition(const QString& text, Position& p);

// Where the operations of one open go: this thread's transaction when it
// holds the file, else the file's shared connection. Sets 37 when the table
// is not open, 5 when `write` and the open does not allow writing.
struct Route {
    Connection* connection = nullptr;
    const SqlSet* sql = nullptr;
    QString schema;  // the file's schema on that connection
};
// A read with `whole` loads whole records whatever the thread's read fields.
int routeOf(TableBase& table, bool write, Route& route, bool whole = false);

QString upperTable(const QString& table);

}  // namespace detail
}  // namespace vesk::storage
