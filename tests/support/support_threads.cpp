#include <gtest/gtest.h>

#include <QStringList>

#include "platform/fiber/scheduler.h"
#include "platform/ui/window.h"
#include "support/driver.h"
#include "support/threads_end.h"

namespace vesk::test {

QStringList endProgramThreads(int rounds) {
    if (liveThreadCount() == 0) return {};
    // As when the program ends: every thread is told to close down...
    requestShutdown();
    runUntilIdle();
    // ...and a window a thread opens on its way out is told again.
    for (int round = 0; round < rounds && liveThreadCount() > 0; ++round) {
        for (int thread : liveThreads()) post(Event::CloseDown, QString(), thread);
        runUntilIdle();
    }
    QStringList stuck;
    for (int thread : liveThreads()) {
        QStringList windows;
        for (Window* w : Window::openWindows(thread))
            windows << QStringLiteral("\"%1\" (%2)").arg(w->name(), w->caption());
        stuck << QStringLiteral("program thread %1 would not end; its open windows: %2")
                     .arg(thread)
                     .arg(windows.isEmpty() ? QStringLiteral("none") : windows.join(u", "));
    }
    return stuck;
}

namespace {

// A thread left waiting when its test is over is ended there: its stack is
// never unwound otherwise, and it would meet the next test's state.
class ThreadsEndWithTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const QString& s : endProgramThreads()) ADD_FAILURE() << s.toStdString();
    }
};

}  // namespace

void endThreadsWithEachTest() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ThreadsEndWithTest);
}

}  // namespace vesk::test
