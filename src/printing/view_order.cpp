#include "printing/view_order.h"

#include "platform/text/text.h"
#include "platform/values/decimal.h"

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
        // Commas count only outside quotes and brackets: "f(a,b), 'x,y', c" gives three terms.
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

namespace {

// Bytes that compare, byte by byte, as the values compare: a class (the
// overflow below every value, the negatives, zero and the positives, the
// overflow above them all), then the whole part and the fraction to 31
// places, each in 16 bytes, most significant first (turned over for the
// negatives, whose larger magnitudes come first).
QByteArray numberKey(const Decimal& d) {
    QByteArray key(33, '\0');
    auto* k = reinterpret_cast<uchar*>(key.data());
    if (d.isOverflow()) {
        k[0] = d.sign() < 0 ? 0 : 3;
        return key;
    }
    const bool negative = d.sign() < 0;
    k[0] = negative ? 1 : 2;
    using Magnitude = unsigned __int128;
    const Magnitude m = Magnitude(negative ? -d.mantissa() : d.mantissa());
    Magnitude unit = 1;
    for (int i = 0; i < d.scale(); ++i) unit *= 10;
    const Magnitude whole = m / unit;
    Magnitude fraction = m % unit;
    for (int i = d.scale(); i < Decimal::kMaxScale; ++i) fraction *= 10;
    for (int i = 0; i < 16; ++i) {
        k[1 + i] = uchar(whole >> (8 * (15 - i)));
        k[17 + i] = uchar(fraction >> (8 * (15 - i)));
    }
    if (negative)
        for (int i = 1; i < 33; ++i) k[i] = uchar(~k[i]);
    return key;
}

}  // namespace

SortedView::SortedView(int expressions) : table_(expressions) {}

bool SortedView::add(QByteArrayView record, const Value* values) {
    const size_t n = size_t(table_.sortValues());
    texts_.resize(n);
    keys_.resize(n);
    sortValues_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Value& v = values[i];
        // Texts get their number only if the expression turns out numeric.
        if (!v.isBlank() && !v.isString()) {
            keys_[i] = numberKey(v.toDecimal());
            sortValues_[i].key = keys_[i];
        } else {
            sortValues_[i].key = QByteArrayView();
        }
        texts_[i] = clipRight(v.toString());
        sortValues_[i].text = texts_[i];
    }
    return table_.add(record, sortValues_.data());
}

bool SortedView::sort() {
    // The texts an expression gave before it first gave a number compare as
    // the numbers they read as.
    return table_.sort(
        [](QStringView text) { return numberKey(Value(text.toString()).toDecimal()); });
}

}  // namespace vesk
