#pragma once
// Damaging a data file the way a torn write or a bad sector does.

#include <QString>

namespace vesk::test {

// Overwrites the page header of the b-tree `name` (an index such as
// "RECORDS:BY_NAME", or a table) in the data file `path`. False when the
// file has no such b-tree.
bool damagePageOf(const QString& path, const QString& name);

// Writes the rowid `rowid` (0 to 127) into the `cell`th entry of the b-tree
// `name`, which must be one leaf page: of a table, the entry's own rowid;
// of an index, the rowid it points to. The b-tree is then out of order, as
// a bad sector leaves it. False when the page is not such a leaf.
bool setRowidOf(const QString& path, const QString& name, int cell, int rowid);

// Renames a column in the declaration the file keeps of table `table`, as
// one changed byte does: nothing else in the file changes.
bool renameColumnOf(const QString& path, const QString& table, const QString& column,
                    const QString& newName);

}  // namespace vesk::test
