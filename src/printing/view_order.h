#pragma once
// A print run's view read in the order a template asks for: the template's
// group break expressions, joined by ",". The run walks its records once in
// key order, keeps each record it selects and adds the values of the
// expressions for it here; it then prints the kept records in the sorted
// order.
//
// Values compare as the expression language compares them: when every value
// of an expression is text (or blank) as texts, with the program's
// collation; otherwise as numbers (a text read as a number, dates as day
// numbers), equal numbers then by their text, so that values the group
// breaks tell apart never mix. Records with equal values keep their key
// order.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/values/decimal.h"
#include "platform/values/value.h"

namespace vesk {

// The expressions of an order: split at the commas that stand outside
// parentheses, brackets and quoted texts; blank ones left out.
QStringList SplitOrder(const QString& order);

class SortedView {
public:
    explicit SortedView(int expressions);

    int expressions() const { return int(columns_.size()); }
    // One selected record, the next after those added before: the value of
    // every expression, `values` holding expressions() of them.
    void add(const Value* values);
    // Sorts the records added so far; a stable sort.
    void sort();

    qsizetype size() const { return qsizetype(order_.size()); }
    // The i-th record in the sorted order, by its number among those added (0 first).
    quint32 record(qsizetype i) const { return order_[size_t(i)]; }

private:
    // The values of one expression, record after record. Texts stand one
    // after the other in one string; a column becomes numeric at its first
    // value that is not text, and then also keeps every value as a number.
    struct Column {
        bool numeric = false;
        QString texts;
        std::vector<quint32> ends;
        std::vector<Decimal> numbers;
    };
    static QStringView textOf(const Column& c, quint32 record);
    int compare(quint32 a, quint32 b) const;

    std::vector<Column> columns_;
    quint32 added_ = 0;
    std::vector<quint32> order_;
};

}  // namespace vesk
