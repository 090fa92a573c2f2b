/*
 * Shows the program's help file in a window of its own thread. showHelp checks that the file
 * exists before it starts HelpWindow, and otherwise only shows a message.
 */
#include "shell/help_viewer.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/fiber/scheduler.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "shell/program_main.h"

namespace vesk {
namespace {

void HelpWindow(const QString& file) {
    Window w([&file](QWidget* root) {
        root->setWindowTitle(QStringLiteral("Справка"));
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* text = new QTextBrowser(root);
        text->setObjectName(QStringLiteral("helpText"));
        text->setSource(QUrl::fromLocalFile(file));
        layout->addWidget(text);
        root->resize(560, 420);
    });
    // The events need no handling of their own, but the loop must run: it keeps the window open
    // until the event sequence ends.
    for (const Event& e : w.events()) {
        (void)e;
    }
    w.close();
}

}  // namespace

QString helpFilePath() {
    return ProgramFolder() + QStringLiteral("vesk-help.html");
}

void showHelp(const QString& topic) {
    (void)topic;  // the help file has one table of contents; every item opens it
    const QString file = helpFilePath();
    if (!QFileInfo(file).isFile()) {
        message(QStringLiteral("Справочная система не установлена."), QStringLiteral("Справка"),
                Icon::Information, Button::OK);
        return;
    }
    // The path is captured by value because this function's local may be gone when the new thread
    // runs.
    start([file] { HelpWindow(file); }, 25000);
}

}  // namespace vesk
