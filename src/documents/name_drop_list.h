#pragma once
// The drop lists of the document forms and lists that offer every record of
// a small table by name (organizations, currencies): one entry per record,
// sorted as the program sorts names, each keeping its record's identifier.

#include <QString>
#include <QtGlobal>
#include <functional>

#include "platform/storage/table.h"
#include "platform/ui/window.h"

namespace vesk {

// What a drop list reads: `table` (open on this thread) through its key
// `idKey`, and of the record in the buffer its name and its identifier.
// `label` names the table in the read-error message.
struct NameDropSource {
    storage::TableBase& table;
    QString idKey;
    QString label;
    std::function<QString()> name;
    std::function<quint32()> id;
};

// Fills drop list `control` of `window` with every record of `source`.
// While the drop list's text is blank it takes the name of record `inUse`;
// the entry of that record is current when its name is shown. False when
// the table cannot be read (message 36), or after a read error (message 35
// shown, the window asked to close).
bool fillNameDropList(Window& window, const QString& control, const NameDropSource& source,
                      quint32 inUse);

}  // namespace vesk
