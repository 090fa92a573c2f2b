/*
 * Reads numbered KONFIG rows by key and hands out a field of the shared record buffer. The
 * functions go through one keyed read, so a call replaces whatever row the buffer held before.
 */
#include "documents/settings_rows.h"

#include "data/tables.h"
#include "platform/picture/picture.h"
#include "platform/storage/errors.h"
#include "platform/ui/dialogs.h"

namespace vesk {

namespace {

bool getRow(int number) {
    // Clearing first keeps fields of an earlier row from passing for this one when the read fails.
    KONFIG.clear();
    KONFIG->NOM = quint8(number);
    return KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM"))) == storage::NoError;
}

}  // namespace

bool ReadSettingsRow(int number) {
    if (getRow(number)) return true;
    stopBox(storage::errorText());
    return false;
}

quint32 SettingsValue(int number) {
    ReadSettingsRow(number);
    return KONFIG->ID;
}

QString SettingsCode(int number) {
    return format(Value(qint64(SettingsValue(number))), u"@n02");
}

QString SumFormatRow() {
    if (!getRow(3)) {
        // Made only when missing; a row that did not read otherwise is there.
        const bool missing = storage::errorCode() == storage::RecordNotFound;
        // Refilled on either kind of failure, so the caller gets "-=0" even when the row exists
        // but did not read; a missing row alone is added.
        KONFIG.clear();
        KONFIG->NOM = 3;
        KONFIG->NAME = QStringLiteral("-=0");
        if (missing) KONFIG.add();
    }
    QString text = KONFIG->NAME;
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

}  // namespace vesk
