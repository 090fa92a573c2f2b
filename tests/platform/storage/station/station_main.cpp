// The second station of the driver's tests: a separate process on the same
// data folder that opens, locks and changes tables on command, one command
// per line on standard input, answering "ok <error code>" per line.
//
//   open org 66 | close org | begin 5 org doc | commit | rollback
//   add org 9 Name | rename org 1 New name | adddoc 7 | fill doc 5000 | exit

#include <QString>
#include <QStringList>
#include <iostream>
#include <string>

#include "platform/storage/storage.h"
#include "test_tables.h"

using namespace vesk;
using namespace vesk::storage;
using vesk::test::DocDecl;
using vesk::test::OrgDecl;

int main(int argc, char** argv) {
    if (argc > 1) setDataFolder(QString::fromLocal8Bit(argv[1]));
    Table<test::OrgRecord> org{OrgDecl};
    Table<test::DocRecord> doc{DocDecl};
    auto table = [&](const QString& name) -> TableBase* {
        return name == QLatin1String("doc") ? static_cast<TableBase*>(&doc) : &org;
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList w =
            QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.isEmpty()) continue;
        const QString cmd = w[0];
        int rc = 0;
        if (cmd == QLatin1String("exit")) break;
        if (cmd == QLatin1String("open"))
            rc = table(w[1])->open(w[2].toInt());
        else if (cmd == QLatin1String("close"))
            rc = table(w[1])->close();
        else if (cmd == QLatin1String("begin")) {
            std::vector<TableBase*> tables;
            for (int i = 2; i < w.size(); ++i) tables.push_back(table(w[i]));
            rc = beginTransaction(w[1].toInt(), tables);
        } else if (cmd == QLatin1String("commit"))
            rc = commitTransaction();
        else if (cmd == QLatin1String("rollback"))
            rc = rollbackTransaction();
        else if (cmd == QLatin1String("add")) {
            org.clear();
            org->ID = w[2].toUInt();
            org->NAME = w.mid(3).join(QLatin1Char(' '));
            rc = org.add();
        } else if (cmd == QLatin1String("rename")) {
            org.clear();
            org->ID = w[2].toUInt();
            rc = org.get(org.key(0));
            if (rc == 0) {
                org->NAME = w.mid(3).join(QLatin1Char(' '));
                rc = org.put();
            }
        } else if (cmd == QLatin1String("adddoc")) {
            doc.clear();
            doc->NOM = w[1].toUInt();
            rc = doc.add();
        } else if (cmd == QLatin1String("fill")) {
            for (int i = 0; i < w[2].toInt() && rc == 0; ++i) {
                doc.clear();
                doc->NOM = 1000 + quint32(i);
                doc->PRIM = QString(255, QChar(u'ж'));
                rc = doc.add();
            }
        } else {
            rc = -1;
        }
        std::cout << "ok " << rc << std::endl;
    }
    return 0;
}
