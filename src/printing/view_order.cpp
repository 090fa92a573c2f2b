#include "printing/view_order.h"

#include <algorithm>
#include <numeric>

#include "platform/text/text.h"

namespace vesk {

QStringList SplitOrder(const QString& order) {
    QStringList out;
    int depth = 0;
    bool quoted = false;  // '' inside a text closes and reopens it: no harm
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        const QString term = order.mid(start, end - start).trimmed();
        if (!term.isEmpty()) out << term;
        start = end + 1;
    };
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QChar c = order[i];
        if (c == u'\'') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'(' || c == u'[') {
            ++depth;
        } else if ((c == u')' || c == u']') && depth > 0) {
            --depth;
        } else if (c == u',' && depth == 0) {
            take(i);
        }
    }
    take(order.size());
    return out;
}

SortedView::SortedView(int expressions) : columns_(size_t(std::max(0, expressions))) {}

void SortedView::add(const Value* values) {
    const quint32 record = added_++;
    for (size_t i = 0; i < columns_.size(); ++i) {
        Column& c = columns_[i];
        const Value& v = values[i];
        if (!c.numeric && !v.isBlank() && !v.isString()) {
            // From now on the expression compares as a number: so do the
            // texts it gave before.
            c.numeric = true;
            c.numbers.reserve(c.ends.capacity());
            for (quint32 r = 0; r < record; ++r)
                c.numbers.push_back(Value(textOf(c, r).toString()).toDecimal());
        }
        if (c.numeric) c.numbers.push_back(v.toDecimal());
        c.texts += clipRight(v.toString());
        c.ends.push_back(quint32(c.texts.size()));
    }
}

QStringView SortedView::textOf(const Column& c, quint32 record) {
    const quint32 begin = record == 0 ? 0 : c.ends[record - 1];
    return QStringView(c.texts).mid(begin, c.ends[record] - begin);
}

int SortedView::compare(quint32 a, quint32 b) const {
    for (const Column& c : columns_) {
        if (c.numeric) {
            const auto order = c.numbers[a] <=> c.numbers[b];
            if (order < 0) return -1;
            if (order > 0) return 1;
        }
        if (const int t = collate(textOf(c, a), textOf(c, b))) return t;
    }
    return 0;
}

void SortedView::sort() {
    order_.resize(added_);
    std::iota(order_.begin(), order_.end(), quint32(0));
    if (columns_.empty()) return;
    std::stable_sort(order_.begin(), order_.end(),
                     [this](quint32 a, quint32 b) { return compare(a, b) < 0; });
}

}  // namespace vesk
