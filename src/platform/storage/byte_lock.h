#pragma once
// Locks on single bytes of a lock file, the one kind every lock of the
// program is made of: an open-file-description lock belongs to the open, not
// to the process, so two opens in one process conflict as two stations do,
// and it ends with the process however that ends.

#include <sys/types.h>

namespace vesk::storage {

// Takes the byte at `offset` of the open file `fd`, shared or alone; false
// (and nothing taken) when another open holds it in a way that conflicts.
bool lockByte(int fd, off_t offset, bool alone);

}  // namespace vesk::storage
