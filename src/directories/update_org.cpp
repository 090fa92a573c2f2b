#include "directories/update_org.h"

#include "browse/form_rules.h"
#include "browse/form_window.h"
#include "data/integrity.h"
#include "data/procedure_names.h"
#include "data/tables.h"
#include "directories/window_support.h"
#include "platform/picture/picture.h"
#include "platform/ui/window.h"
#include "ui_UpdateOrg.h"

namespace vesk {

namespace {

struct Entry {
    const char* control;
    const char* field;
};

// The entries, in the order OK accepts them, each through its field's picture.
const Entry kEntries[] = {
    {"name", "ORG:NAME"}, {"adress", "ORG:ADRESS"}, {"inn", "ORG:INN"}, {"rc", "ORG:R_C"},
    {"bank", "ORG:BANK"}, {"kc", "ORG:K_C"},        {"bik", "ORG:BIK"}, {"bik1", "ORG:BIK1"},
    {"okpo", "ORG:OKPO"}, {"okonx", "ORG:OKONX"},
};

}  // namespace

void UpdateOrg() {
    FormRules form(ORGANIZ, kUpdateOrg);
    form.useTables({&ORGANIZ});
    // Whatever the request: a changed identifier is carried into the
    // documents by the identifier the organization had when it was opened.
    SaveOrgIdBeforeEdit();
    form.keepSavedRecord();
    form.setDuplicateKeyText(QStringLiteral("ORG:BY_ID"), QStringLiteral("ПО ИДЕНТИФИКАТОРУ"));
    form.setDuplicateKeyText(QStringLiteral("ORG:BY_NAME"), QStringLiteral("По наименованию"));
    if (form.request() == Request::Insert &&
        !form.reserveNumber(
            {QStringLiteral("ORG:BY_ID"), QStringLiteral("ORG:ID_ORG"), 0xFFFFFFFFLL})) {
        form.finish();
        return;
    }
    if (form.request() == Request::Delete) {
        form.deleteDialog();
        form.finish();
        return;
    }

    Window w(Ui::UpdateOrg{}, kUpdateOrg);
    FormWindow fw(w, form);
    // The name comes first: it gets the focus when the form opens and
    // whenever a save is refused.
    for (const Entry& e : kEntries) {
        const QString control = QString::fromLatin1(e.control);
        const QString field = QString::fromLatin1(e.field);
        fw.bindField(control, field, fieldPicture(ORGANIZ, field));
        fw.allowPreviousValue(control);
    }
    fw.bindField(QStringLiteral("self"), QStringLiteral("ORG:SELF"));
    fw.allowPreviousValue(QStringLiteral("self"));
    fw.bindField(QStringLiteral("dopSved"), QStringLiteral("ORG:DOP_SVED"));
    fw.allowPreviousValue(QStringLiteral("dopSved"));
    // An organization without a name drops out of every list by name: it
    // could never be found again to be changed or deleted.
    fw.setFieldCheck(QStringLiteral("name"), [] { return !blankName(ORGANIZ->NAME); });
    // The identifier is shown, never typed.
    fw.onRefresh([&w] {
        w.setText(QStringLiteral("id"),
                  format(Value(qint64(ORGANIZ->ID_ORG)), QStringLiteral("@n_13")));
    });

    runDirectoryForm(w, fw, form, QStringLiteral("Добавление записи"),
                     QStringLiteral("Изменение записи"));
}

}  // namespace vesk
