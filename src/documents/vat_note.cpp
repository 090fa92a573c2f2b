/*
 * Works out the tax contained in a gross sum, writes it as roubles and kopecks with configurable
 * separators, and joins it to a purpose text. The amount is rounded once, before it is split, so
 * both parts come from the same two-decimal value.
 */
#include "documents/vat_note.h"

#include "platform/picture/picture.h"

namespace vesk {

// The sum already includes the tax, hence the divisor 100 + rate: 1000 at 20 gives 20000 / 120 =
// 166.67. A division without a result counts as zero.
Decimal VatAmount(const Decimal& sum, int ratePercent) {
    // A tax amount on a bank document is rounded to the kopeck, never cut.
    return Decimal::divide(sum * Decimal(ratePercent), Decimal(100 + ratePercent), 2)
        .value_or(Decimal());
}

QString VatText(const Decimal& sum, int ratePercent, const QString& sumFormat) {
    const Decimal vat = VatAmount(sum, ratePercent);
    QString clipped = sumFormat;
    while (clipped.endsWith(u' ')) clipped.chop(1);
    // mid() past the end gives an empty string, so a format shorter than three characters just
    // leaves out that separator.
    const QString c1 = clipped.mid(0, 1);
    const QString c2 = clipped.mid(1, 1);
    const QString c3 = clipped.mid(2, 1);

    const qint64 roubles = vat.truncated(0).toInt64();
    const qint64 kopecks = ((vat - vat.truncated(0)) * Decimal(100)).truncated(0).toInt64();
    // A negative amount carries its sign on the roubles only.
    QString roublesText = QString::number(roubles);
    // The integer 0 has no sign, so -0.50 would lose its minus; with "-" as c1 it becomes "-0-50".
    if (vat.sign() < 0 && roubles == 0) roublesText = QStringLiteral("-0");
    if (kopecks == 0) return roublesText + c2 + (c3 == u"1" ? QStringLiteral("00") : QString());
    return roublesText + c1 + format(Value(qAbs(kopecks)), u"@n02");
}

QString AppendVatNote(const QString& purpose, const QString& vatText) {
    QString clipped = purpose;
    while (clipped.endsWith(u' ')) clipped.chop(1);
    QString text = vatText;
    while (text.endsWith(u' ')) text.chop(1);
    // The cut falls on the end: a purpose of 250 characters keeps its own text and just the first
    // five characters of the note.
    return (clipped + QStringLiteral(" В том числе НДС:  ") + text).left(255);
}

}  // namespace vesk
