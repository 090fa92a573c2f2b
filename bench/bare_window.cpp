// The plain limit of a first start: a Qt widget program that shows a main
// window, prints its caption once the window is up and ends.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Окно"));
    w.resize(800, 600);
    w.show();
    QTimer::singleShot(0, &w, [&w] {
        std::fputs(qPrintable(w.windowTitle() + u'\n'), stdout);
        std::fflush(stdout);
        w.close();
    });
    return app.exec();
}
