#include "printing/sum_texts.h"

#include "data/globals.h"
#include "platform/storage/errors.h"
#include "platform/text/text.h"
#include "printing/rus_many.h"

namespace vesk {

namespace {

const QString kDefaultSumFormat = QStringLiteral("-=0");

// Character `n` (1 first) of the sum format; empty past its end.
QString formatChar(const QString& format, int n) {
    return n <= format.size() ? format.mid(n - 1, 1) : QString();
}

}  // namespace

SumTexts MakeSumTexts(const Decimal& sum, const QString& sumFormat, const ValutaRecord& currency) {
    // Kopecks as the words write them: rounded to two places.
    const Decimal amount = sum.rounded(2);
    const Decimal magnitude = amount.abs();
    const Decimal whole = magnitude.truncated(0);
    const int kop = int(((magnitude - whole) * Decimal(100)).toInt64());
    // The sign goes before the whole units, also when they are 0 (-0-50).
    const QString figures =
        (amount.sign() < 0 ? QStringLiteral("-") : QString()) + whole.toString(0);

    SumTexts t;
    t.sprop = clipRight(RusMany(amount, CurrencyWordsOf(currency))).left(kSpropWidth);
    if (kop != 0) {
        t.summa = figures + formatChar(sumFormat, 1) +
                  QStringLiteral("%1").arg(kop, 2, 10, QLatin1Char('0'));
    } else {
        t.summa = figures + formatChar(sumFormat, 2);
        if (formatChar(sumFormat, 3) == QLatin1String("1")) t.summa += QStringLiteral("00");
        const QString fourth = formatChar(sumFormat, 4);
        if (fourth.trimmed().isEmpty() || fourth == QLatin1String("0")) {
            // Exactly " 00" and this currency's word for no kopecks, whatever its length.
            const QString word = clipRight(currency.SOT[2]);
            const QString ending =
                word.isEmpty() ? QStringLiteral(" 00") : QStringLiteral(" 00 ") + word;
            if (t.sprop.endsWith(ending)) t.sprop.chop(ending.size());
            t.sprop = clipRight(t.sprop);
        }
    }
    t.summa = t.summa.left(kSummaWidth);
    return t;
}

QString SumFormatForPrint() {
    // NOM is set after the clearing and before key(), because the key is built from the record's
    // present fields.
    KONFIG.clear();
    KONFIG->NOM = 3;
    const int read = KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM")));
    if (read == storage::NoError) return clipRight(KONFIG->NAME).left(kSummaWidth);
    if (read != storage::RecordNotFound) return SumFormat;
    // The failed read may have left anything in the record, so it is filled afresh before it is
    // added.
    KONFIG.clear();
    KONFIG->NOM = 3;
    KONFIG->NAME = kDefaultSumFormat;
    KONFIG.add();
    return kDefaultSumFormat;
}

bool PrintsAdditionalBik(const QString& printBik1) {
    const std::optional<Decimal> n = Decimal::parse(printBik1.trimmed());
    return n && !n->isZero();
}

}  // namespace vesk
