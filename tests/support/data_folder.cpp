/*
 * Gives tests a temporary folder, the paths of fixtures and the commit counter of a data file.
 */
#include "support/data_folder.h"

#include <QDir>
#include <QFile>

namespace vesk::test {

DataFolder::DataFolder() : dir_(QDir::tempPath() + QStringLiteral("/vesk-test-XXXXXX")) {}

QString DataFolder::file(const QString& name) const {
    return dir_.filePath(name);
}

quint32 commitsOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = f.read(28);
    if (head.size() < 28) return 0;
    // Big-endian: bytes 0, 0, 1, 2 give 258. The quint8 casts keep bytes from 128 up from
    // sign-extending.
    return quint32(quint8(head[24])) << 24 | quint32(quint8(head[25])) << 16 |
           quint32(quint8(head[26])) << 8 | quint32(quint8(head[27]));
}

QString fixturePath(const QString& name) {
    return QDir(QStringLiteral(VESK_FIXTURES_DIR)).filePath(name);
}

}  // namespace vesk::test
