// Writes the shipped templates from their texts into a folder with the
// program's own template writer. The build runs it and compiles the files
// into the program, so that a first start puts them in place instead of
// writing them record by record.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "printing/shipped_templates.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: make_shipped_templates <folder>\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (const vesk::ShippedTemplate& t : vesk::ShippedTemplates()) {
        const QString file = folder.absoluteFilePath(t.fileName);
        QFile::remove(file);
        if (!vesk::WriteShippedFromText(t, file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
