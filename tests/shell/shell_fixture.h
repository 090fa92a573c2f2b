#pragma once
// A program set up in a temporary data folder: the configuration file, the
// settings file and the data files all live there, and it is the current
// folder while the test runs.

#include <QDir>
#include <QString>

#include "support/data_folder.h"

namespace vesk::test {

class ShellData {
public:
    ShellData();
    ~ShellData();
    ShellData(const ShellData&) = delete;
    ShellData& operator=(const ShellData&) = delete;

    const DataFolder& folder() const { return data_; }
    QString file(const QString& name) const { return data_.file(name); }
    // The program file the configuration is derived from ("<folder>/vesk").
    QString programFile() const { return data_.file(QStringLiteral("vesk")); }

    // Records of a table's file, read on a thread of its own so the test's
    // threads keep their open state.
    static qint64 orders();
    static qint64 requests();
    static void addOrders(int count);
    static void addRequests(int count);

private:
    DataFolder data_;
    QString previousFolder_;
};

}  // namespace vesk::test
