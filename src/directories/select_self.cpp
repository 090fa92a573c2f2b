/*
 * Runs the organization selector on the records with ORG:SELF > 0, in a single order by name, with
 * a locator entry that takes a typed name and with the two view commands.
 */
#include "directories/select_self.h"

#include <QTabWidget>

#include "data/procedure_names.h"
#include "directories/org_selector.h"
#include "platform/ui/window.h"
#include "ui_SelectSelf.h"

namespace vesk {

namespace {

const QString kSelectSelfFormat = QStringLiteral(
    "150L(2)|F~Организация~L(0)@s100@/"
    "?88L(2)|~ИНН~L(0)@s20@400L(2)|~Адрес~L(0)@s100@87L(2)|~Расчетный "
    "счет~L(0)@s20@400L(2)|~Банк~L(0)@s100@87L(2)|~Корр. "
    "счет~L(0)@s20@86L(2)|~БИК~L(0)@s20@80L(2)|~Доп. "
    "БИК~L(0)@s20@");

}  // namespace

void SelectSelf() {
    SelectorSettings s;
    s.procedure = kSelectSelf;
    s.format = kSelectSelfFormat;
    // tabsControl stays empty, so no tab event is looked for and this order, orders[0], is the
    // only one to be current.
    s.orders.push_back({orderBy(QStringLiteral("ORG:BY_NAME"), QStringLiteral("ORG:SELF > 0")),
                        QStringLiteral("ORG:NAME"), QStringLiteral("locator")});
    s.editableEntry = true;
    s.viewCommands = true;
    Window w(Ui::SelectSelf{}, s.procedure);
    // The second page of the sheet has no content yet.
    if (auto* tabs = w.control<QTabWidget>(QStringLiteral("tabs"))) tabs->setTabVisible(1, false);
    RunOrgSelector(w, s);
}

}  // namespace vesk
