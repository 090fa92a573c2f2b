/*
 * Reads a whole table through one key into memory, sorts the names and rebuilds the drop list from
 * them. The text the user sees is taken before the list is cleared and put back last, so a refill
 * does not lose it. When the table fails to open or to read, the box keeps its old entries.
 */
#include "documents/name_drop_list.h"

#include <QComboBox>
#include <algorithm>
#include <vector>

#include "browse/browse_view.h"
#include "data/standard_message.h"
#include "platform/storage/errors.h"
#include "platform/text/text.h"

namespace vesk {

bool fillNameDropList(Window& window, const QString& control, const NameDropSource& source,
                      quint32 inUse) {
    auto* box = window.control<QComboBox>(control);
    if (!box) return false;
    QString text = clipRight(box->currentText());
    struct Entry {
        QString name;
        quint32 id;
    };
    std::vector<Entry> entries;
    BrowseView view(source.table);
    view.setKey(source.idKey);
    if (view.open() != 0) {
        StandardMessage(36);
        return false;
    }
    int rc;
    while ((rc = view.readDown()) == storage::NoError) {
        entries.push_back({clipRight(source.name()), source.id()});
        if (text.isEmpty() && entries.back().id == inUse) text = entries.back().name;
    }
    view.close();
    // Running past the last record ends the loop with RecordNotAvailable; another code means the
    // list is incomplete, so it is not shown.
    if (rc != storage::RecordNotAvailable) {
        StandardMessage(35, source.label);
        window.post(Event::CloseRequest);
        return false;
    }
    // The program's own collation, so the drop list sorts as the lists do;
    // records of one name stay in identifier order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return collate(a.name, b.name) < 0; });
    box->clear();
    for (const Entry& e : entries) box->addItem(e.name, uint(e.id));
    if (entries.empty()) {
        box->setEditText(QString());
        return true;
    }
    int chosen = -1;
    // Two records may share a name, so the entry must match both identifier and text. The name
    // alone decides only after that, and -1 leaves no entry current while the text stays.
    for (int i = 0; i < box->count() && chosen < 0; ++i)
        if (box->itemData(i).toUInt() == inUse && box->itemText(i) == text) chosen = i;
    if (chosen < 0) chosen = box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(chosen);
    box->setEditText(text);
    return true;
}

}  // namespace vesk
