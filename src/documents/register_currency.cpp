#include "documents/register_currency.h"

namespace vesk {

QString nameval;

}  // namespace vesk
