#pragma once
// The value of a bound name or an expression term in the platform's typing:
// blank, an integer, a real, a decimal or a text. Used by the expression
// evaluator, the storage binding and the report engine.
//
// Conversions:
// - blank reads as 0 and as "".
// - a text used as a number reads as a decimal number: blanks around it are
//   ignored, a blank or non-numeric text ("12abc", "1,5") reads as 0.
// - a number used as text is its plain form: integers and decimals exactly
//   ("12", "-0.5", "1.5" for 1.50), reals to 15 significant digits without
//   an exponent below 1e31 ("0.3" for 0.1 + 0.2, "1e+40" beyond).
// - a real used as a decimal goes through its shortest exact form (0.29 reads
//   as 0.29); a decimal or real used as an integer is truncated toward zero.
// - truth: a number is true when non-zero, a text when not blank ("0" is a
//   true text), blank is false.

#include <QString>
#include <concepts>
#include <variant>

#include "platform/values/decimal.h"

namespace vesk {

class Value {
public:
    enum class Kind { Blank, Int, Real, Decimal, String };

    Value() = default;
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T v) : data_(qint64(v)) {}
    Value(double v) : data_(v) {}
    Value(const Decimal& v) : data_(v) {}
    Value(const QString& v) : data_(v) {}
    Value(QStringView v) : data_(v.toString()) {}
    Value(const char* utf8) : data_(QString::fromUtf8(utf8)) {}
    static Value fromBool(bool b) { return Value(qint64(b ? 1 : 0)); }

    Kind kind() const { return Kind(data_.index()); }
    bool isBlank() const { return kind() == Kind::Blank; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isReal() const { return kind() == Kind::Real; }
    bool isDecimal() const { return kind() == Kind::Decimal; }
    bool isNumber() const { return isInt() || isReal() || isDecimal(); }
    bool isString() const { return kind() == Kind::String; }

    Decimal toDecimal() const;
    double toDouble() const;
    qint64 toInt() const;
    QString toString() const;
    bool isTrue() const;

    // Same kind and same value (Decimal 1.5 equals 1.50; Int 1 is not Real 1).
    bool operator==(const Value& b) const = default;

    // Copying, moving and destroying touch the QString only when the value
    // holds one; GCC 12 under the sanitizers loses sight of that and warns
    // inside Qt's string wherever a Value of another kind is moved or ends.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    Value(const Value&) = default;
    Value(Value&&) = default;
    Value& operator=(const Value&) = default;
    Value& operator=(Value&&) = default;
    ~Value() = default;
#pragma GCC diagnostic pop

private:
    std::variant<std::monostate, qint64, double, Decimal, QString> data_;
};

// The plain text form of a real (see above).
QString realToString(double v);

}  // namespace vesk
