#include "shell/edit_konfig.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <vector>

#include "browse/browse_view.h"
#include "browse/form_rules.h"
#include "browse/form_window.h"
#include "data/standard_message.h"
#include "data/tables.h"
#include "directories/window_support.h"
#include "platform/expr/binding.h"
#include "platform/storage/errors.h"
#include "platform/text/text.h"
#include "platform/ui/window.h"
#include "ui_UpdateKonfig1.h"
#include "ui_UpdateKonfig2.h"

namespace vesk {

namespace {

const QString kKonfig1 = QStringLiteral("Update:KONFIG1");
const QString kKonfig2 = QStringLiteral("Update:Konfig2");

// Neither form adds or deletes rows: a request for either is refused
// before the window opens.
bool refusedRequest(FormRules& form) {
    if (form.request() == Request::Insert) {
        StandardMessage(19);
        return true;
    }
    if (form.request() == Request::Delete) {
        StandardMessage(21);
        return true;
    }
    return false;
}

void captionByRequest(Window& w, const FormRules& form) {
    w.setCaption(form.request() == Request::Change ? QStringLiteral("Изменение записи")
                                                   : QString());
}

// Runs a settings form until it is done; the row's type is shown, never
// taken back from the window.
void runKonfigForm(Window& w, FormWindow& fw, FormRules& form,
                   const std::function<bool(const Event&)>& own) {
    fw.open();
    fillMissingIcons(w);
    captionByRequest(w, form);
    w.setText(QStringLiteral("name"), clipRight(KONFIG->NAME));
    for (const Event& e : w.events()) {
        if (e.is(Event::Accepted, QStringLiteral("help"))) {
            standardHelp();
            continue;
        }
        if (own && own(e)) continue;
        if (fw.handle(e)) break;
        w.setText(QStringLiteral("name"), clipRight(KONFIG->NAME));
    }
    fw.close();
    form.finish();
}

// One own organization of the drop list.
struct OwnOrganization {
    QString name, inn, account, bank, correspondent, bik;
    quint32 id = 0;
    qint32 self = 0;
};

enum Column { NameColumn, InnColumn, AccountColumn, BankColumn, CorrespondentColumn, BikColumn };

// Fills the drop list with the own organizations (ALI:SELF > 0), by name.
// While the list's text is blank it takes the name of the row's
// organization. False after a read error (message 35, the form closes).
bool fillOwnOrganizations(Window& w, QComboBox* box, QStandardItemModel* model) {
    QString text = clipRight(box->currentText());
    std::vector<OwnOrganization> rows;
    BrowseView view(ALIAS_ORG);
    view.setKey(QStringLiteral("ALI:BY_ID"));
    view.setFilter(QStringLiteral("ALI:SELF > 0"));
    int rc = storage::RecordNotAvailable;
    if (view.open() != 0) {
        StandardMessage(36);
    } else {
        while ((rc = view.readDown()) == storage::NoError) {
            const OrganizRecord& r = ALIAS_ORG.rec();
            rows.push_back({clipRight(r.NAME), clipRight(r.INN), clipRight(r.R_C),
                            clipRight(r.BANK), clipRight(r.K_C), clipRight(r.BIK), r.ID_ORG,
                            r.SELF});
            if (text.isEmpty() && r.ID_ORG == KONFIG->ID) text = rows.back().name;
        }
        view.close();
    }
    if (rc != storage::RecordNotAvailable) {
        StandardMessage(35, QStringLiteral("ALIAS_ORG"));
        w.post(Event::CloseRequest);
        return false;
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const OwnOrganization& a, const OwnOrganization& b) {
                         return collate(a.name, b.name) < 0;
                     });
    model->removeRows(0, model->rowCount());
    for (const OwnOrganization& o : rows) {
        QList<QStandardItem*> items;
        for (const QString& t : {o.name, o.inn, o.account, o.bank, o.correspondent, o.bik}) {
            auto* item = new QStandardItem(t);
            item->setEditable(false);
            items.append(item);
        }
        items.first()->setData(uint(o.id), Qt::UserRole);
        model->appendRow(items);
    }
    if (rows.empty()) text.clear();
    int chosen = -1;
    for (int i = 0; i < model->rowCount() && chosen < 0 && !text.isEmpty(); ++i)
        if (model->item(i, NameColumn)->text() == text) chosen = i;
    box->setCurrentIndex(chosen);
    box->setEditText(text);
    return true;
}

// The drop list shows its six columns when it drops down; the first one
// stays in place as the others scroll sideways.
QStandardItemModel* setUpOwnList(QComboBox* box) {
    auto* model = new QStandardItemModel(0, 6, box);
    model->setHorizontalHeaderLabels({QStringLiteral("Организация"), QStringLiteral("ИНН"),
                                      QStringLiteral("Расчетный счет"), QStringLiteral("Банк"),
                                      QStringLiteral("Корр. счет"), QStringLiteral("БИК")});
    auto* view = new QTreeView(box);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    box->setModel(model);
    box->setView(view);
    box->setModelColumn(NameColumn);
    const int widths[] = {147, 75, 80, 112, 78, 80};  // dialog units
    const int unit = std::max(1, box->fontMetrics().averageCharWidth());
    for (int c = 0; c < 6; ++c) view->setColumnWidth(c, widths[c] * unit / 4);
    view->header()->setSectionResizeMode(NameColumn, QHeaderView::Interactive);
    view->header()->setStretchLastSection(false);
    view->setMinimumWidth((147 + 75 + 80 + 112 + 78 + 80) * unit / 4 + 24);
    box->setMaxVisibleItems(12);
    if (QLineEdit* entry = box->lineEdit()) entry->setMaxLength(200);
    return model;
}

}  // namespace

void EditKonfig() {
    const int row = KONFIG->NOM;
    if (row < 3)
        UpdateKonfig2();
    else if (row > 3)
        UpdateKonfig1();
}

void UpdateKonfig1() {
    FormRules form(KONFIG, kKonfig1);
    form.useTables({&KONFIG});
    form.keepSavedRecord();
    if (refusedRequest(form)) {
        form.finish();
        return;
    }
    Window w(Ui::UpdateKonfig1{}, kKonfig1);
    FormWindow fw(w, form);
    fw.bindField(QStringLiteral("id"), QStringLiteral("KON:ID"),
                 fieldPicture(KONFIG, QStringLiteral("ID")));
    // Ctrl+' copies the code; the row's type is only shown and takes nothing.
    fw.allowPreviousValue(QStringLiteral("id"));
    runKonfigForm(w, fw, form, {});
}

void UpdateKonfig2() {
    FormRules form(KONFIG, kKonfig2);
    form.useTables({&KONFIG, &ALIAS_ORG});
    form.keepSavedRecord();
    if (refusedRequest(form)) {
        form.finish();
        return;
    }
    Window w(Ui::UpdateKonfig2{}, kKonfig2);
    auto* box = w.control<QComboBox>(QStringLiteral("organization"));
    QStandardItemModel* model = setUpOwnList(box);
    BindScope scope;
    bindVariable(
        QStringLiteral("temp1"), [box] { return Value(fitToWidth(box->currentText(), 200)); },
        [box](const Value& v) { box->setEditText(fitToWidth(v.toString(), 200)); });

    FormWindow fw(w, form);
    // The row takes the identifier of the organization whose name the
    // drop list holds; a name of none keeps the user there. Nothing chosen
    // leaves the row as it is.
    fw.onAccepted(QStringLiteral("organization"), [box, model] {
        const QString text = clipRight(box->currentText());
        if (text.isEmpty()) return true;
        for (int i = 0; i < model->rowCount(); ++i)
            if (model->item(i, NameColumn)->text() == text) {
                KONFIG->ID = model->item(i, NameColumn)->data(Qt::UserRole).toUInt();
                return true;
            }
        return false;
    });
    fw.onRefresh([] {
        ALIAS_ORG->ID_ORG = KONFIG->ID;
        if (ALIAS_ORG.get(ALIAS_ORG.key(QStringLiteral("ALI:BY_ID"))) != storage::NoError)
            ALIAS_ORG.clear();
    });
    runKonfigForm(w, fw, form, [&](const Event& e) {
        if (e.is(Event::Opened)) fillOwnOrganizations(w, box, model);
        return false;
    });
}

}  // namespace vesk
