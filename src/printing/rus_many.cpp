/*
 * Spells a decimal amount in Russian by walking its printed digits in groups of three, from the
 * highest group down. The tables hold the words, formOfDigit picks the form that agrees with a
 * digit, and append joins the pieces behind one leading blank. The unit word is written with the
 * last group, while the kopecks follow as figures with a word of their own. The QString overload
 * and the bindings lead report templates into the same routine, with the currency's forms read
 * from VALUTA or given beforehand.
 */
#include "printing/rus_many.h"

#include <array>

#include "data/tables.h"
#include "platform/expr/binding.h"
#include "platform/text/text.h"
#include "platform/values/value.h"

namespace vesk {

namespace {

using Words = std::array<const char16_t*, 10>;

constexpr Words kHundreds = {u"",        u"сто",      u"двести",  u"триста",    u"четыреста",
                             u"пятьсот", u"шестьсот", u"семьсот", u"восемьсот", u"девятьсот"};
// Entry 1 is blank because 10 to 19 come whole from kTeens; RusMany reads this table only for a
// tens digit of 2 or more.
constexpr Words kTens = {u"",          u"",           u"двадцать",  u"тридцать",    u"сорок",
                         u"пятьдесят", u"шестьдесят", u"семьдесят", u"восемьдесят", u"девяносто"};
constexpr Words kTeens = {u"десять",       u"одиннадцать", u"двенадцать",  u"тринадцать",
                          u"четырнадцать", u"пятнадцать",  u"шестнадцать", u"семнадцать",
                          u"восемнадцать", u"девятнадцать"};
// Units before a masculine word (the currency, миллион and above) and before
// the feminine тысяча.
constexpr Words kMasculine = {u"",     u"один",  u"два",  u"три",    u"четыре",
                              u"пять", u"шесть", u"семь", u"восемь", u"девять"};
// Differs from kMasculine only at 1 and 2.
constexpr Words kFeminine = {u"",     u"одна",  u"две",  u"три",    u"четыре",
                             u"пять", u"шесть", u"семь", u"восемь", u"девять"};

// The word of a group of three digits: after 1, after 2 to 4, after the rest.
struct GroupWord {
    // Indexed by the result of formOfDigit, in the same order as the forms in CurrencyWords.
    const char16_t* forms[3];
};
// Index: the group counted from the units (1 thousands, 2 millions, ...).
constexpr std::array<GroupWord, 11> kGroups = {{
    {{u"", u"", u""}},
    {{u"тысяча", u"тысячи", u"тысяч"}},
    {{u"миллион", u"миллиона", u"миллионов"}},
    {{u"миллиард", u"миллиарда", u"миллиардов"}},
    {{u"триллион", u"триллиона", u"триллионов"}},
    {{u"квадриллион", u"квадриллиона", u"квадриллионов"}},
    {{u"квинтиллион", u"квинтиллиона", u"квинтиллионов"}},
    {{u"секстиллион", u"секстиллиона", u"секстиллионов"}},
    {{u"септиллион", u"септиллиона", u"септиллионов"}},
    {{u"октиллион", u"октиллиона", u"октиллионов"}},
    {{u"нониллион", u"нониллиона", u"нониллионов"}},
}};

// Which of the three forms a last digit asks for: 0 after 1, 1 after 2 to 4,
// 2 after 0 and 5 to 9.
int formOfDigit(int digit) {
    if (digit == 1) return 0;
    if (digit >= 2 && digit <= 4) return 1;
    return 2;
}

// The text grows piece by piece: trailing blanks go, then a blank and the piece.
void append(QString& text, const QString& piece) {
    // On an empty text this gives the leading blank that the capital letter in RusMany counts on.
    // An empty piece leaves no double blank, since the next call clips it.
    text = clipRight(text);
    text += u' ';
    text += piece;
}

void append(QString& text, const char16_t* piece) {
    append(text, QString::fromUtf16(piece));
}

}  // namespace

QString RusMany(const Decimal& amount, const CurrencyWords& words) {
    QString unit[3], subunit[3];
    for (int i = 0; i < 3; ++i) {
        unit[i] = clipRight(words.unit[i]);
        subunit[i] = clipRight(words.subunit[i]);
    }

    // An amount too large for any number has no words: nothing is written
    // rather than a wrong amount.
    if (amount.isOverflow()) return QString(kRusManyWidth, u' ');

    // Rounded to kopecks in decimal arithmetic; the digits are read from the text.
    QString fixed = amount.toString(2);
    const bool minus = fixed.startsWith(u'-');
    if (minus) fixed.remove(0, 1);
    const qsizetype point = fixed.indexOf(u'.');
    QString whole = point >= 0 ? fixed.left(point) : fixed;
    const QString kopecks =
        point >= 0 ? (fixed.mid(point + 1) + QStringLiteral("00")).left(2) : QStringLiteral("00");
    while (whole.startsWith(u'0')) whole.remove(0, 1);
    while (whole.size() % 3 != 0) whole.prepend(u'0');

    // Zero whole units leave no digits and so no groups. 1234 has become "001234", two groups: 001
    // for the thousands and 234 for the units.
    const qsizetype groups = whole.size() / 3;
    // Eleven groups, up to 33 digits, have an entry; a longer number would index past kGroups, so
    // it gives blanks as an overflow does.
    if (groups > qsizetype(kGroups.size())) return QString(kRusManyWidth, u' ');

    QString text;
    for (qsizetype g = groups - 1; g >= 0; --g) {
        const qsizetype at = (groups - 1 - g) * 3;
        const int h = whole[at].digitValue();
        const int t = whole[at + 1].digitValue();
        const int u = whole[at + 2].digitValue();
        if (h > 0) append(text, kHundreds[h]);
        if (g == 0) {
            // 10 to 19 take the third form whatever their last digit: 12 is "двенадцать рублей",
            // though a plain 2 asks for "рубля".
            if (t == 1) {
                append(text, QString::fromUtf16(kTeens[u]) + u' ' + unit[2]);
                break;
            }
            if (t >= 2) append(text, kTens[t]);
            // The unit word is due even when this group is 000: 1000 gives "Одна тысяча рублей".
            if (u == 0)
                append(text, unit[2]);
            else
                append(text, QString::fromUtf16(kMasculine[u]) + u' ' + unit[formOfDigit(u)]);
            break;
        }
        const GroupWord& word = kGroups[g];
        if (t == 1) {
            append(text, kTeens[u]);
            append(text, word.forms[2]);
            continue;
        }
        if (t >= 2) append(text, kTens[t]);
        if (u > 0) {
            const Words& number = g == 1 ? kFeminine : kMasculine;
            append(text, QString::fromUtf16(number[u]) + u' ' +
                             QString::fromUtf16(word.forms[formOfDigit(u)]));
        } else if (h + t > 0) {
            // A round group such as 020 or 100 still needs its word ("двадцать тысяч"); a group of
            // 000 gets none, so 1000000 names no thousands.
            append(text, word.forms[2]);
        }
    }
    if (groups == 0) {
        // Below one unit.
        text = QStringLiteral(" ноль ");
        append(text, unit[2]);
    }

    // Keeps "минус" away from a negative amount that rounds to 0.00. A zero whole part is an empty
    // string by now, so both counts are 0.
    const bool nothing = whole.count(u'0') == whole.size() && kopecks == u"00";
    if (minus && !nothing) text.prepend(QStringLiteral(" минус"));
    // Position 0 is the leading blank. The minus has to be in front already, so that it takes the
    // capital and not the number.
    if (text.size() > 1) text[1] = text[1].toUpper();

    append(text, kopecks);
    const int k = kopecks.toInt();
    // 12 gets form 2 from the range, where its last digit alone would give 1; 21 gets form 0 from
    // its last digit.
    const int form = k >= 10 && k <= 20 ? 2 : formOfDigit(k % 10);
    append(text, subunit[form]);

    if (text.size() > kRusManyWidth) text.truncate(kRusManyWidth);
    return text.leftJustified(kRusManyWidth, u' ');
}

CurrencyWords CurrencyWordsOf(const ValutaRecord& currency) {
    CurrencyWords words;
    for (int i = 0; i < 3; ++i) {
        words.unit[i] = currency.CEL[i];
        words.subunit[i] = currency.SOT[i];
    }
    return words;
}

CurrencyWords currentCurrencyWords() {
    return CurrencyWordsOf(VALUTA.rec());
}

QString RusMany(const QString& amount) {
    return RusMany(Value(amount).toDecimal(), currentCurrencyWords());
}

void bindRusMany() {
    // The currency is looked up at each call, so a template gets the VALUTA record current at that
    // moment. A missing argument reads as an empty text.
    bindProcedure(QStringLiteral("RusMany"), 1,
                  [](const QStringList& arguments) { return Value(RusMany(arguments.value(0))); });
}

void bindRusMany(const CurrencyWords& words) {
    // The words are captured by value, so the binding does not depend on the caller's object
    // living on.
    bindProcedure(QStringLiteral("RusMany"), 1, [words](const QStringList& arguments) {
        return Value(RusMany(Value(arguments.value(0)).toDecimal(), words));
    });
}

}  // namespace vesk
