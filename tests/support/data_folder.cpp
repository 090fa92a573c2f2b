#include "support/data_folder.h"

#include <QDir>

namespace vesk::test {

DataFolder::DataFolder() : dir_(QDir::tempPath() + QStringLiteral("/vesk-test-XXXXXX")) {}

QString DataFolder::file(const QString& name) const {
    return dir_.filePath(name);
}

QString fixturePath(const QString& name) {
    return QDir(QStringLiteral(VESK_FIXTURES_DIR)).filePath(name);
}

}  // namespace vesk::test
