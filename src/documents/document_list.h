#pragma once
// What the payment-order and payment-request lists share beyond the list
// machinery: the organization drop list of the organization tab, and the
// print button with its default form.

#include <QString>
#include <QtGlobal>

#include "platform/ui/event.h"
#include "platform/ui/window.h"

namespace vesk {

// The organization drop list of the "По организации" tab: every
// organization, sorted by name, each keeping its identifier.
class OrganizationFilter {
public:
    OrganizationFilter(Window& window, const QString& control);
    // Reads ORGANIZ (open on this thread) in identifier order; while the
    // text is blank it takes the name of organization `inUse`. False after
    // a read error (message 35 shown, the window asked to close).
    bool fill(quint32 inUse);
    // The identifier of the entry the user chose; 0 when the text names
    // none (the drop list keeps the focus).
    quint32 accept() const;

private:
    Window* window_;
    QString control_;
};

// The print button of a document list and the default form of its kind,
// kept by the settings window in a section of the configuration file.
class DocumentPrinting {
public:
    // `section`: "DEFVESK"; `printRun`: "Print:Vesk"; `manager`:
    // "Report:Manager:Vesk" (where the user chooses another form).
    DocumentPrinting(Window& window, const QString& button, const QString& section,
                     const QString& printRun, const QString& manager);

    // The print button (or F5) on the document numbered `number`: the
    // default form prints at once when its "QUERY" is 1; otherwise the
    // pop-up "Основной бланк|Другой бланк" is offered ("Основной бланк"
    // disabled while no default form is set).
    void press(quint32 number);
    // A choice of the pop-up; false when `e` is none of them.
    bool handle(const Event& e, quint32 number);

    // Object names of the pop-up's items.
    static const QString kMainForm;   // "printMainForm"
    static const QString kOtherForm;  // "printOtherForm"

private:
    bool defaultFormSet() const;
    void printWithDefaultForm(quint32 number);
    void chooseOtherForm(quint32 number);

    Window* window_;
    QString button_;
    QString section_;
    QString printRun_;
    QString manager_;
};

}  // namespace vesk
