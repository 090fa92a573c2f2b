#pragma once
// The parts of the picture formatter, one file per family of pictures.

#include <QString>
#include <QStringView>
#include <optional>

#include "platform/picture/picture.h"

namespace vesk::picture_detail {

Picture parseUncached(QStringView text);

// Characters of the date or time format n (0 when there is none).
int dateWidth(int format);
int timeWidth(int format);

QString formatNumber(const Value& value, const Picture& p);
std::optional<Value> deformatNumber(QStringView text, const Picture& p);
QString formatScientific(const Value& value, const Picture& p);
std::optional<Value> deformatScientific(QStringView text, const Picture& p);
QString formatPattern(const Value& value, const Picture& p);
std::optional<Value> deformatPattern(QStringView text, const Picture& p);

QString formatDate(const Value& value, const Picture& p);
std::optional<Value> deformatDate(QStringView text, const Picture& p);
QString formatTime(const Value& value, const Picture& p);
std::optional<Value> deformatTime(QStringView text, const Picture& p);

QString formatString(const Value& value, const Picture& p);
std::optional<Value> deformatString(QStringView text, const Picture& p);
QString formatKeyIn(const Value& value, const Picture& p);
std::optional<Value> deformatKeyIn(QStringView text, const Picture& p);

inline bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
// Blanks removed at both ends.
QStringView trimmed(QStringView text);

}  // namespace vesk::picture_detail
