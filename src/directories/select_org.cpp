/*
 * Sets up the organization selector with two sort orders, by name and by INN, and runs it on the
 * calling thread. The settings and the window are locals that live until the selector returns.
 */
#include "directories/select_org.h"

#include "data/procedure_names.h"
#include "directories/org_selector.h"
#include "platform/ui/window.h"
#include "ui_SelectOrg.h"

namespace vesk {

namespace {

const QString kSelectOrgFormat = QStringLiteral(
    "150L(2)|F~Организация~L(0)@s100@/"
    "?87L(2)|~ИНН~L(0)@s20@100L(2)|~Адрес~L(0)@s100@87L(2)|~Расчетный "
    "счет~L(0)@s20@400L(2)|~Банк~L(0)@s100@87L(2)|~Корр. "
    "счет~L(0)@s20@88L(2)|~БИК~L(0)@s20@80L(2)|~Доп. "
    "БИК~L(0)@s20@");

}  // namespace

void SelectOrg() {
    SelectorSettings s;
    s.procedure = kSelectOrg;
    s.format = kSelectOrgFormat;
    s.tabsControl = QStringLiteral("tabs");
    // The first order pushed belongs to the first tab, the second to the second; swapping them
    // would swap what the tabs show.
    s.orders.push_back({orderBy(QStringLiteral("ORG:BY_NAME")), QStringLiteral("ORG:NAME"),
                        QStringLiteral("locatorName")});
    s.orders.push_back({orderBy(QStringLiteral("ORG:BY_INN")), QStringLiteral("ORG:INN"),
                        QStringLiteral("locatorInn")});
    Window w(Ui::SelectOrg{}, s.procedure);
    RunOrgSelector(w, s);
}

}  // namespace vesk
