/*
 * Places one-byte locks through fcntl without waiting; any failure, not only a conflict, returns
 * false.
 */
#include "platform/storage/byte_lock.h"

#include <fcntl.h>

namespace vesk::storage {

bool lockByte(int fd, off_t offset, bool alone) {
    struct flock fl {};
    fl.l_type = alone ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    // Open-file-description locks require zero here; fcntl refuses anything else.
    fl.l_pid = 0;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace vesk::storage
