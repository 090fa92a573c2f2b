#include "documents/copy_flag.h"

namespace vesk {

ThreadLocal<quint8> CopyFlag;

}  // namespace vesk
