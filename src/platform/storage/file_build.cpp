#include "platform/storage/file_build.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/storage/connection.h"
#include "platform/storage/errors.h"

namespace vesk::storage {
namespace {

struct Build {
    int depth = 0;
    // Shared connections that took the build's way of writing, with the
    // level of syncing they had before. Kept until the build ends, so that
    // the opens of the file meanwhile share one and it is set back before any
    // later open gets it.
    std::vector<std::pair<std::shared_ptr<detail::Connection>, int>> shared;
};

// Files being built, by absolute host path. Connections are the process's,
// so the builds are too.
QHash<QString, Build>& builds() {
    static QHash<QString, Build> all;
    return all;
}

QString keyOf(const QString& hostFile) {
    return QDir::cleanPath(QFileInfo(hostFile).absoluteFilePath());
}

int pragmaValue(detail::Connection& c, const QByteArray& sql) {
    sqlite3_stmt* s = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(c.db(), sql.constData(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        value = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return value;
}

void setBuilding(detail::Connection& c, const QByteArray& schema) {
    c.exec("PRAGMA " + schema + ".journal_mode = MEMORY; PRAGMA " + schema + ".synchronous = OFF");
}

void setBack(detail::Connection& c, int synchronous) {
    c.exec("PRAGMA \"main\".journal_mode = DELETE; PRAGMA \"main\".synchronous = " +
           QByteArray::number(synchronous));
}

}  // namespace

FileBuild::FileBuild(const QString& hostFile) : path_(keyOf(hostFile)) {
    ++builds()[path_].depth;
}

FileBuild::~FileBuild() {
    auto it = builds().find(path_);
    if (it == builds().end() || --it->depth > 0) return;
    const Build ended = *it;
    builds().erase(it);
    for (const auto& [c, synchronous] : ended.shared) setBack(*c, synchronous);
}

int FileBuild::finish() {
    const QByteArray path = QFile::encodeName(path_);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fdatasync(fd) != 0) err = errno;
        ::close(fd);
    }
    if (err != 0) {
        setFileError(err, QString::fromLocal8Bit(std::strerror(err)));
        return FileSystemError;
    }
    clearError();
    return 0;
}

namespace detail {

void joinFileBuild(Connection& c, const QString& schema, const QString& hostFile) {
    if (builds().isEmpty() || !builds().contains(keyOf(hostFile))) return;
    setBuilding(c, quoted(schema));
}

void joinFileBuild(const std::shared_ptr<Connection>& shared, const QString& hostFile) {
    if (builds().isEmpty()) return;
    const auto it = builds().find(keyOf(hostFile));
    if (it == builds().end()) return;
    for (const auto& joined : it->shared)
        if (joined.first == shared) return;
    const int synchronous = pragmaValue(*shared, "PRAGMA \"main\".synchronous");
    setBuilding(*shared, quoted(QStringLiteral("main")));
    it->shared.emplace_back(shared, synchronous < 0 ? 2 : synchronous);
}

}  // namespace detail
}  // namespace vesk::storage
