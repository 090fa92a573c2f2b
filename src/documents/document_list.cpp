/*
 * Turns the organization drop list's text into an identifier, and prints a document with its
 * default form or one the user picks. Printing starts in press, which either prints at once or
 * shows a menu and returns; the choice then has to be passed to handle. Both ways end in a
 * procedure called by name, which finds the document's number in CurrentRec.
 */
#include "documents/document_list.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/tables.h"
#include "documents/name_drop_list.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace vesk {

// --- The organization drop list ------------------------------------------------

OrganizationFilter::OrganizationFilter(Window& window, const QString& control)
    : window_(&window), control_(control) {}

bool OrganizationFilter::fill(quint32 inUse) {
    return fillNameDropList(*window_, control_,
                            {ORGANIZ, QStringLiteral("ORG:BY_ID"), QStringLiteral("ORGANIZ"),
                             [] { return ORGANIZ->NAME; }, [] { return ORGANIZ->ID_ORG; }},
                            inUse);
}

quint32 OrganizationFilter::accept() const {
    auto* box = window_->control<QComboBox>(control_);
    if (!box) return 0;
    const QString text = clipRight(box->currentText());
    const int current = box->currentIndex();
    // Names can repeat, so the current entry is preferred while its text still matches: with two
    // equal names under identifiers 7 and 12 and the second selected, this gives 12, where
    // findText would give 7. The text is compared because typing can leave currentIndex on an
    // older entry.
    if (current >= 0 && box->itemText(current) == text) return box->itemData(current).toUInt();
    const int typed = box->findText(text, Qt::MatchExactly);
    if (typed < 0) return 0;
    box->setCurrentIndex(typed);
    return box->itemData(typed).toUInt();
}

// --- Printing ------------------------------------------------------------------------

const QString DocumentPrinting::kMainForm = QStringLiteral("printMainForm");
const QString DocumentPrinting::kOtherForm = QStringLiteral("printOtherForm");

DocumentPrinting::DocumentPrinting(Window& window, const QString& button, const QString& section,
                                   const QString& printRun, const QString& manager)
    : window_(&window),
      button_(button),
      section_(section),
      printRun_(printRun),
      manager_(manager) {}

// A default form needs both its file name and its path; a value of blanks alone counts as missing.
bool DocumentPrinting::defaultFormSet() const {
    return !getIni(section_, u"ReportFileName", u"", ProgramIniPath).trimmed().isEmpty() &&
           !getIni(section_, u"ReportSearchPath", u"", ProgramIniPath).trimmed().isEmpty();
}

void DocumentPrinting::press(quint32 number) {
    const bool set = defaultFormSet();
    // A missing or non-numeric QUERY converts to 0, so the menu is shown.
    if (set && getIni(section_, u"QUERY", u"", ProgramIniPath).trimmed().toInt() == 1) {
        printWithDefaultForm(number);
        return;
    }
    QWidget* parent = window_->widget();
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("printPopup"));
    QAction* main = menu->addAction(QStringLiteral("Основной бланк"));
    main->setObjectName(kMainForm);
    main->setEnabled(set);
    QAction* other = menu->addAction(QStringLiteral("Другой бланк"));
    other->setObjectName(kOtherForm);
    QObject::connect(menu, &QMenu::triggered, menu, &QMenu::close);
    // popup returns at once, so the menu has to outlive this function. deleteLater frees it from
    // the event loop, not during the hide, which leaves time for the chosen item's signal.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    QWidget* at = window_->control(button_);
    menu->popup(at ? at->mapToGlobal(QPoint(0, at->height())) : parent->mapToGlobal(QPoint(0, 0)));
}

bool DocumentPrinting::handle(const Event& e, quint32 number) {
    if (e.is(Event::Accepted, kMainForm)) {
        printWithDefaultForm(number);
        return true;
    }
    if (e.is(Event::Accepted, kOtherForm)) {
        chooseOtherForm(number);
        return true;
    }
    return false;
}

// Reached without a new check of the settings: press calls it after defaultFormSet, and the menu
// item is disabled while that is false.
void DocumentPrinting::printWithDefaultForm(quint32 number) {
    ChosenReportFile = getIni(section_, u"ReportFileName", u"", ProgramIniPath);
    ChosenReportPath = getIni(section_, u"ReportSearchPath", u"", ProgramIniPath);
    ReportDesignMode = 0;
    SetForCall document(CurrentRec, number);
    CallProcedureOrSay(printRun_);
}

void DocumentPrinting::chooseOtherForm(quint32 number) {
    SetForCall document(CurrentRec, number);
    CallProcedureOrSay(manager_);
}

}  // namespace vesk
