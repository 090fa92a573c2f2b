// Vesk: payment orders and payment requests of a small business.
//
// The program's first thread runs the start-up and the main frame; the Qt
// event loop runs until every program thread has ended.
//
// "--check-start" starts the program as usual, prints the frame's caption
// on standard output once the frame takes input and closes it again: a
// check that the installed program comes up in a data folder.

#include <QApplication>
#include <QStringList>

#include "app/qt_translations.h"
#include "designer/designer_procedures.h"
#include "directories/directories_procedures.h"
#include "documents/documents_procedures.h"
#include "platform/fiber/scheduler.h"
#include "printing/printing_procedures.h"
#include "shell/main_frame.h"
#include "shell/program_main.h"
#include "shell/shell_procedures.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vesk"));
    vesk::installQtTranslations(app);
    vesk::setStartupCheck(QCoreApplication::arguments().contains(QStringLiteral("--check-start")));
    // Windows are started by name: every folder makes its own known.
    vesk::registerDesignerProcedures();
    vesk::registerDirectoriesProcedures();
    vesk::registerPrintingProcedures();
    vesk::registerDocumentsProcedures();
    vesk::registerShellProcedures();
    vesk::start(vesk::ProgramMain, 25000);
    return vesk::runEventLoop();
}
