/*
 * Reads one organization by identifier, leaving a cleared record for identifier 0 or a failed
 * read.
 */
#include "documents/document_rules.h"

namespace vesk {

void ReadOrganization(storage::Table<OrganizRecord>& table, quint32 id) {
    table.clear();
    if (id == 0) return;
    table->ID_ORG = id;
    if (table.get(table.key(QStringLiteral("BY_ID"))) != storage::NoError) table.clear();
}

}  // namespace vesk
