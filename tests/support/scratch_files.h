#pragma once
// For the tests of records kept in a scratch file of their own: the
// system's temporary folder pointed elsewhere for a while, and what a sorted
// store gives back.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vesk::test {

// Points the system's temporary folder (TMPDIR) at `folder` while it lives.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const QString& folder)
        : wasSet_(qEnvironmentVariableIsSet("TMPDIR")), saved_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", folder.toUtf8());
    }
    ~TemporaryFolderAt() {
        if (wasSet_)
            qputenv("TMPDIR", saved_);
        else
            qunsetenv("TMPDIR");
    }
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

private:
    bool wasSet_;
    QByteArray saved_;
};

// The records `store` gives back from where it stands, as UTF-8 texts.
template <class Store>
QStringList recordsOf(Store& store) {
    QStringList got;
    QByteArray record;
    while (store.next(record)) got << QString::fromUtf8(record);
    return got;
}

}  // namespace vesk::test
