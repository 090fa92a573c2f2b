#include "directories/update_val.h"

#include "browse/form_rules.h"
#include "browse/form_window.h"
#include "data/procedure_names.h"
#include "data/tables.h"
#include "directories/window_support.h"
#include "platform/storage/errors.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "ui_UpdateVal.h"

namespace vesk {

namespace {

constexpr int kLastIdentifier = 255;  // the identifier is one byte

// Whether the highest identifier is still free. A new currency takes the
// highest one + 1, so once 255 is taken there is none to give. The record
// the caller prepared is kept.
bool identifierLeft(FormRules& form) {
    form.keepSavedRecord();
    VALUTA.setKey(VALUTA.key(QStringLiteral("VAL:BY_ID")));
    const bool full = VALUTA.previous() == storage::NoError && VALUTA->ID_VAL >= kLastIdentifier;
    form.restoreSavedRecord();
    return !full;
}

}  // namespace

void UpdateVal() {
    FormRules form(VALUTA, kUpdateVal);
    form.useTables({&VALUTA});
    form.keepSavedRecord();
    form.setDuplicateKeyText(QStringLiteral("VAL:BY_ID"), QStringLiteral("По идентификатору"));
    if (form.request() == Request::Insert) {
        if (!identifierLeft(form)) {
            message(
                QStringLiteral(
                    "Все идентификаторы валют, от 1 до 255, заняты. Новую валюту добавить нельзя."),
                QStringLiteral("Ошибка автонумерации"), Icon::Exclamation, Button::OK);
            form.finish();
            return;
        }
        if (!form.reserveNumber(
                {QStringLiteral("VAL:BY_ID"), QStringLiteral("VAL:ID_VAL"), kLastIdentifier})) {
            form.finish();
            return;
        }
    }
    if (form.request() == Request::Delete) {
        form.deleteDialog();
        form.finish();
        return;
    }

    Window w(Ui::UpdateVal{}, kUpdateVal);
    FormWindow fw(w, form);
    const auto bind = [&fw](const QString& control, const QString& field) {
        fw.bindField(control, field, fieldPicture(VALUTA, field));
    };
    bind(QStringLiteral("name"), QStringLiteral("VAL:NAME_VAL"));
    for (int i = 1; i <= 3; ++i)
        bind(QStringLiteral("cel%1").arg(i), QStringLiteral("VAL:CEL_%1").arg(i));
    for (int i = 1; i <= 3; ++i)
        bind(QStringLiteral("sot%1").arg(i), QStringLiteral("VAL:SOT_%1").arg(i));
    fw.allowPreviousValue(QStringLiteral("name"));
    // A currency without a name could never be told from the others.
    fw.setFieldCheck(QStringLiteral("name"), [] { return !blankName(VALUTA->NAME_VAL); });

    runDirectoryForm(w, fw, form, QStringLiteral("Добавление записи "),
                     QStringLiteral("Изменение записи "));
}

}  // namespace vesk
