#include "shell/delete_all_documents.h"

#include "data/procedure_names.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "platform/fiber/procedures.h"
#include "platform/storage/errors.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "shell/main_frame.h"

namespace vesk {
namespace {

bool agreed(const QString& question) {
    return message(question, QStringLiteral("Удаление!"), Icon::Question, Button::Yes | Button::No,
                   Button::No) == Button::Yes;
}

void reportFailure(storage::TableBase& table) {
    stopBox(QStringLiteral("%1 (%2)\n%3")
                .arg(storage::errorText())
                .arg(storage::errorCode())
                .arg(fileNameOf(table)));
}

// Empties the table while nobody else has it open. This thread's own uses
// (the frame keeps the orders in use) are given up for the time and taken
// back afterwards, so the use count stays as it was.
void emptyTable(storage::TableBase& table, const QString& doneText) {
    const qint32 ownUses = TableUseCount(table);
    for (qint32 i = 0; i < ownUses; ++i) ReleaseTable(table);
    bool emptied = false;
    if (table.open(storage::Exclusive) != 0) {
        reportFailure(table);
    } else {
        emptied = table.empty() == 0;
        if (!emptied) reportFailure(table);
        table.close();
    }
    for (qint32 i = 0; i < ownUses; ++i) UseTable(table);
    if (emptied)
        message(doneText, QStringLiteral("Успешное удаление"), Icon::Exclamation, Button::OK,
                Button::OK);
}

// The launcher panel belongs to the frame, not to the documents: it comes
// back once the document windows are gone.
void reopenLauncher() {
    for (const Window* w : Window::allOpenWindows())
        if (w->name() == kToolbar) return;
    startProcedure(kToolbar, 25000);
}

}  // namespace

void DeleteAllDocuments() {
    const bool orders =
        agreed(QStringLiteral("Вы действительно хотите удалить все платежные поручения?"));
    const bool requests =
        agreed(QStringLiteral("Вы действительно хотите удалить все платежные требования?"));
    if (!orders && !requests) return;
    // Open lists and forms hold the files; they close before the tables go.
    closeAllChildWindows();
    reopenLauncher();
    if (orders)
        emptyTable(VESK_PORUCH,
                   QStringLiteral("Удаление платежных поручений завершилось успешно!"));
    if (requests)
        emptyTable(VESK_TREB, QStringLiteral("Удаление платежных требований завершилось успешно!"));
}

}  // namespace vesk
