#pragma once
// The settings rows the payment-document forms take their defaults from
// (KONFIG, read by KON:NOM): 1 and 2 the own organization for rouble and
// for currency documents, 3 the sum-format characters, 4 and 5 the payment
// priority and kind of payment of orders, 6 and 7 those of requests.

#include <QString>
#include <QtGlobal>

namespace vesk {

// Reads row `number` into KONFIG's buffer. A row that cannot be read
// brings up the stop box with the error text (Abort ends the program,
// Ignore goes on with the buffer as it stands: the row's number and zero).
// KONFIG must be open on this thread. False when the row was not read.
bool ReadSettingsRow(int number);

// KON:ID of the row (read as above).
quint32 SettingsValue(int number);
// KON:ID of the row as a two-digit code ("@n02": 5 gives "05").
QString SettingsCode(int number);

// The sum-format characters of row 3; a missing row 3 is added with "-=0".
QString SumFormatRow();

}  // namespace vesk
