/*
 * Converts what a Value holds to the type a caller asks for, with one switch over kind() per
 * conversion. Text reaches all three numeric forms through textAsDecimal, so they agree on which
 * texts count as numbers. kind() is the variant's index cast to the enum, so Kind must list its
 * members in the order of the variant's alternatives, or std::get throws.
 */
#include "platform/values/value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vesk {

namespace {

Decimal textAsDecimal(const QString& text) {
    // Only unparsable text becomes 0; an integer part beyond 31 digits parses to an overflow value
    // and stays one.
    return Decimal::parse(text).value_or(Decimal());
}

}  // namespace

QString realToString(double v) {
    if (std::isnan(v)) return QStringLiteral("nan");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // Also catches negative zero, which would otherwise come out as "-0".
    if (v == 0) return QStringLiteral("0");
    // 15 significant digits hide the binary noise of sums such as 0.1 + 0.2.
    char buf[64];
    // One digit before the point and 14 after it; at most 22 characters, so the buffer cannot run
    // out.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string s(buf, res.ptr);
    const std::size_t e = s.find('e');
    const bool negative = s[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;
    // from_chars rejects a leading plus, so it is skipped; a minus is left for it to read.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exponent);
    std::string out = negative ? "-" : "";
    if (exponent >= 31 || exponent < -31) {
        out += digits[0];
        if (digits.size() > 1) out += '.' + digits.substr(1);
        out += exponent < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        // 0.05 has digits "5" and exponent -2, so one zero goes in between.
        out += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else if (std::size_t(exponent) + 1 >= digits.size()) {
        out += digits + std::string(std::size_t(exponent) + 1 - digits.size(), '0');
    } else {
        // 1234.5 has digits "12345" and exponent 3: four digits go before the point.
        out += digits.substr(0, std::size_t(exponent) + 1) + '.' +
               digits.substr(std::size_t(exponent) + 1);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

Decimal Value::toDecimal() const {
    switch (kind()) {
        case Kind::Blank:
            return Decimal();
        case Kind::Int:
            return Decimal(std::get<qint64>(data_));
        case Kind::Real:
            return Decimal::fromDouble(std::get<double>(data_));
        case Kind::Decimal:
            return std::get<Decimal>(data_);
        case Kind::String:
            return textAsDecimal(std::get<QString>(data_));
    }
    // Reached only when the variant is valueless, its index then matching no Kind.
    return Decimal();
}

double Value::toDouble() const {
    switch (kind()) {
        case Kind::Blank:
            return 0;
        case Kind::Int:
            return double(std::get<qint64>(data_));
        case Kind::Real:
            return std::get<double>(data_);
        case Kind::Decimal:
            return std::get<Decimal>(data_).toDouble();
        case Kind::String:
            return textAsDecimal(std::get<QString>(data_)).toDouble();
    }
    return 0;
}

qint64 Value::toInt() const {
    switch (kind()) {
        case Kind::Blank:
            return 0;
        case Kind::Int:
            return std::get<qint64>(data_);
        case Kind::Real: {
            const double v = std::get<double>(data_);
            if (std::isnan(v)) return 0;
            constexpr double kTop = 9223372036854775808.0;  // 2^63
            // The largest qint64 has no exact double, so the test is against 2^63 itself; casting
            // a double out of range is undefined. -2^63 does fit, hence the strict comparison
            // below.
            if (v >= kTop) return std::numeric_limits<qint64>::max();
            if (v < -kTop) return std::numeric_limits<qint64>::min();
            return qint64(v);
        }
        case Kind::Decimal:
            return std::get<Decimal>(data_).toInt64();
        case Kind::String:
            return textAsDecimal(std::get<QString>(data_)).toInt64();
    }
    return 0;
}

QString Value::toString() const {
    switch (kind()) {
        case Kind::Blank:
            return QString();
        case Kind::Int:
            return QString::number(std::get<qint64>(data_));
        case Kind::Real:
            return realToString(std::get<double>(data_));
        case Kind::Decimal:
            return std::get<Decimal>(data_).toString();
        case Kind::String:
            return std::get<QString>(data_);
    }
    return QString();
}

bool Value::isTrue() const {
    switch (kind()) {
        case Kind::Blank:
            return false;
        case Kind::Int:
            return std::get<qint64>(data_) != 0;
        case Kind::Real:
            // NaN compares unequal to 0 and so is true.
            return std::get<double>(data_) != 0;
        case Kind::Decimal:
            // An overflow value is not zero, so it is true.
            return !std::get<Decimal>(data_).isZero();
        case Kind::String:
            // Only the space character counts as blank: a lone tab is true, an empty text false.
            for (QChar c : std::get<QString>(data_))
                if (c != u' ') return true;
            return false;
    }
    return false;
}

}  // namespace vesk
