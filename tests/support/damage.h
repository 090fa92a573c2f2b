#pragma once
// Damaging a data file the way a torn write or a bad sector does.

#include <QString>

namespace vesk::test {

// Overwrites the page header of the b-tree `name` (an index such as
// "RECORDS:BY_NAME", or a table) in the data file `path`. False when the
// file has no such b-tree.
bool damagePageOf(const QString& path, const QString& name);

}  // namespace vesk::test
