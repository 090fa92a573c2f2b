#pragma once
#include <QString>

namespace vesk::storage::detail {
class Connection;
// The connection (and the file's schema on it) of the running thread's
// transaction when it holds the file `path`; nullptr otherwise.
Connection* transactionRoute(const QString& path, QString& schema);
}  // namespace vesk::storage::detail
