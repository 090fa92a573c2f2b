#pragma once
// The window procedure both payment-document lists run: the view, tabs,
// columns and buttons of a list of VESK_PORUCH or VESK_TREB, differing in
// what the kind says.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "browse/browse_list.h"
#include "platform/storage/table.h"
#include "platform/ui/window.h"

namespace vesk {

struct DocumentListKind {
    storage::TableBase* table = nullptr;      // VESK_PORUCH or VESK_TREB
    QString prefix;                           // "VES"
    std::vector<storage::TableBase*> tables;  // taken while the list is open
    bool ownOrganization = false;             // the view also reads the own organization
    QString designedFormat;
    QStringList columns;         // the field of each column
    std::function<void()> form;  // "UPDATE:VESK"
    bool copies = false;         // "&Копировать" copies the document
    // Expressions see the currency chosen for registers ("nameval", "baseval").
    bool bindsRegisterCurrency = false;
    // "&Отчет", once the selected row is current.
    std::function<void()> registers;
    QString printSection;   // "DEFVESK"
    QString printRun;       // "Print:Vesk"
    QString reportManager;  // "Report:Manager:Vesk"
};

// The tabs of a document list of `table` (prefix "VES"): by number, by
// organization (the documents of organization `id_`, which the window
// keeps), by date.
void addDocumentTabs(BrowseList& list, storage::TableBase& table, const QString& prefix,
                     const quint32& id_);

// Runs the list in `window` (built from the list's .ui under its procedure
// name) until it is closed.
void RunDocumentList(Window& window, const DocumentListKind& kind);

}  // namespace vesk
