// Which filters let a print run's view read only the records of one key
// value, and which value of an integer key field that is.
#include <gtest/gtest.h>

#include <optional>

#include "platform/expr/binding.h"
#include "platform/storage/declaration.h"
#include "platform/values/decimal.h"
#include "platform/values/value.h"
#include "printing/print_run.h"

namespace vesk::test {
namespace {

Value dec(const char* text) {
    return Value(*Decimal::parse(QString::fromLatin1(text)));
}

// The view's key field is VES:NOM, CurrentRec keeps its value for the whole
// print, the other names change from record to record.
TEST(RequiredKeyValue, OnlyAnEqualityEveryTrueResultNeedsRestrictsTheView) {
    // Every variable gives 17, the key field too. A filter wrongly taken as a restriction, such as
    // VES:NOM = ORG:ID_ORG, would therefore show up as 17 where no value is expected.
    BindScope scope;
    for (const char* name : {"VES:NOM", "VES:DATA", "VES:SUMMA1", "ORG:ID_ORG", "CurrentRec"})
        bindVariable(QString::fromLatin1(name), [] { return Value(qint64(17)); });
    bindProcedure(QStringLiteral("Seen"), 0, [](const QStringList&) { return Value(qint64(1)); });
    // Names compare without regard to case, which the case "ves:nom=currentrec" depends on. The
    // caller decides what the key is; RequiredKeyValue only asks.
    const auto isKey = [](const QString& n) {
        return n.compare(QStringLiteral("VES:NOM"), Qt::CaseInsensitive) == 0;
    };
    // Only a name accepted here may stand opposite the key. ORG:ID_ORG is bound just as well but
    // can change between records, so its present value says nothing about the later ones.
    const auto isStable = [](const QString& n) {
        return n.compare(QStringLiteral("CurrentRec"), Qt::CaseInsensitive) == 0;
    };
    // An equality counts when it is the whole filter or a part joined by AND at the top, however
    // deep in parentheses. Under OR, XOR, NOT or inside CHOOSE the filter can be true without it.
    // The other side must be a bare stable name or a literal, a signed one included: CurrentRec +
    // 0 is already refused. In VES:NOM = CurrentRec = 1 the first result is compared again, so a
    // true filter may mean something else.
    const struct {
        const char* filter;
        // The value as the filter gives it, not yet fitted to a field: '12' is expected as a text
        // and 1.50 as a decimal. No value means that the view may not be narrowed.
        std::optional<Value> value;
    } cases[] = {
        {"VES:NOM = CurrentRec", Value(qint64(17))},
        {"CurrentRec = VES:NOM", Value(qint64(17))},
        {"ves:nom=currentrec", Value(qint64(17))},
        {"(VES:NOM = CurrentRec)", Value(qint64(17))},
        {"VES:DATA > 0 AND VES:NOM = CurrentRec", Value(qint64(17))},
        {"Seen() AND (VES:DATA > 0 AND CurrentRec = VES:NOM) AND VES:SUMMA1 > 0",
         Value(qint64(17))},
        {"VES:NOM = 5", Value(qint64(5))},
        {"VES:NOM = -3", Value(qint64(-3))},
        {"'12' = VES:NOM", Value(QStringLiteral("12"))},
        {"VES:NOM = 1.50", dec("1.50")},
        // Not needed by every true result, or not compared with one value.
        {"", std::nullopt},
        {"VES:NOM = CurrentRec OR VES:NOM = 18", std::nullopt},
        {"VES:DATA > 0 AND (VES:NOM = CurrentRec OR VES:DATA = 1)", std::nullopt},
        {"VES:NOM = CurrentRec XOR VES:DATA = 1", std::nullopt},
        {"NOT VES:NOM = CurrentRec", std::nullopt},
        {"~(VES:NOM = CurrentRec)", std::nullopt},
        {"VES:NOM <> CurrentRec", std::nullopt},
        {"VES:NOM >= CurrentRec AND VES:NOM <= CurrentRec", std::nullopt},
        {"VES:NOM = ORG:ID_ORG", std::nullopt},
        {"VES:NOM = VES:NOM", std::nullopt},
        {"VES:NOM = CurrentRec + 0", std::nullopt},
        {"VES:NOM + 0 = CurrentRec", std::nullopt},
        {"VES:NOM = CurrentRec = 1", std::nullopt},
        {"VES:NOM = CurrentRec > 0", std::nullopt},
        {"VES:DATA = CurrentRec", std::nullopt},
        {"VES:NOM = Seen()", std::nullopt},
        {"CHOOSE(1, VES:NOM = CurrentRec, 1)", std::nullopt},
        {"'VES:NOM = CurrentRec'", std::nullopt},
        {"VES:NOM = CurrentRec AND", std::nullopt},
        {"VES:NOM = CurrentRec AND VES:DATA = 1 OR 1", std::nullopt},
    };
    // An unfinished filter, such as the one ending in AND, takes the same path and must give no
    // value.
    for (const auto& c : cases) {
        const std::optional<Value> v =
            RequiredKeyValue(QString::fromUtf8(c.filter), isKey, isStable);
        EXPECT_EQ(v, c.value) << c.filter;
    }
}

// The variable is bound while current is 17 and read after it became 42. The value has to be
// fetched during the call, not remembered from the binding.
TEST(RequiredKeyValue, AStableNameGivesItsValueAsItIsNow) {
    BindScope scope;
    qint64 current = 17;
    bindVariable(QStringLiteral("VES:NOM"), [] { return Value(qint64(0)); });
    // Captured by reference, so that the later assignment is seen through the binding.
    bindVariable(QStringLiteral("CurrentRec"), [&current] { return Value(current); });
    const auto isKey = [](const QString& n) { return n == QStringLiteral("VES:NOM"); };
    const auto isStable = [](const QString& n) { return n == QStringLiteral("CurrentRec"); };
    current = 42;
    EXPECT_EQ(RequiredKeyValue(QStringLiteral("VES:NOM = CurrentRec"), isKey, isStable),
              Value(qint64(42)));
}

// The key value holds exactly the records the language finds equal.
TEST(IntegerFieldValue, IsTheOneValueOfTheFieldThatComparesEqual) {
    using storage::FieldType;
    // A value gets a key only if some value of the field equals it. 17.00 becomes 17, while 17.01
    // equals no whole number. Numbers outside the field's range are refused rather than wrapped:
    // 4294967295 fits ULong, 4294967296 and -1 do not. A blank and "abc" both read as 0, so they
    // select key 0.
    const struct {
        Value value;
        // Only the integer types and Date, a day number, can give a key. For String, Decimal and
        // Real even a plain 17 gives none.
        FieldType type;
        std::optional<qint64> key;
    } cases[] = {
        {Value(qint64(17)), FieldType::ULong, 17},
        {Value(), FieldType::ULong, 0},
        {Value(17.0), FieldType::ULong, 17},
        {Value(17.5), FieldType::ULong, std::nullopt},
        {dec("17.00"), FieldType::ULong, 17},
        {dec("17.01"), FieldType::ULong, std::nullopt},
        {Value(QStringLiteral(" 17 ")), FieldType::ULong, 17},
        {Value(QStringLiteral("17.5")), FieldType::ULong, std::nullopt},
        {Value(QStringLiteral("abc")), FieldType::ULong, 0},  // a text that is no number reads as 0
        {Value(qint64(4294967295LL)), FieldType::ULong, 4294967295LL},
        {Value(qint64(4294967296LL)), FieldType::ULong, std::nullopt},
        {Value(qint64(-1)), FieldType::ULong, std::nullopt},
        {Value(qint64(20000)), FieldType::Date, 20000},
        {Value(qint64(255)), FieldType::Byte, 255},
        {Value(qint64(256)), FieldType::Byte, std::nullopt},
        {Value(qint64(-32768)), FieldType::Short, -32768},
        {Value(qint64(65536)), FieldType::UShort, std::nullopt},
        {Value(qint64(-5)), FieldType::Long, -5},
        {Value(qint64(2147483648LL)), FieldType::Long, std::nullopt},
        {Value(qint64(17)), FieldType::String, std::nullopt},
        {Value(qint64(17)), FieldType::Decimal, std::nullopt},
        {Value(qint64(17)), FieldType::Real, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntegerFieldValue(c.value, c.type), c.key)
            << c.value.toString().toStdString() << " as " << typeName(c.type).toStdString();
}

}  // namespace
}  // namespace vesk::test
