// Message boxes, the stop and halt boxes and the standard dialogs.
#include "platform/ui/dialogs.h"

#include <gtest/gtest-spi.h>

#include <QColorDialog>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <algorithm>

#include "platform/ui/message_box.h"
#include "platform/ui/wait.h"
#include "support/answers.h"
#include "window_fixture.h"

namespace vesk::test {
namespace {

using Dialogs = Windows;

TEST_F(Dialogs, ButtonTextsAndValuesThroughTheAnswerer) {
    struct Case {
        int buttons;
        int defaultButton;
        int answer;
        QStringList texts;
        // Differs from defaultButton when that one is not on offer: with OK and Cancel shown, a
        // default of Yes, or of 0, falls back to OK.
        int expectedDefault;
    };
    const Case cases[] = {
        {Button::OK, 0, Button::OK, {"OK"}, Button::OK},
        {Button::Yes | Button::No, Button::No, Button::Yes, {"&Да", "&Нет"}, Button::No},
        {Button::Yes | Button::No | Button::Cancel,
         Button::No,
         Button::Cancel,
         {"&Да", "&Нет", "Отменить"},
         Button::No},
        {Button::Abort | Button::Ignore,
         Button::Abort,
         Button::Ignore,
         {"&Да", "&Нет"},
         Button::Abort},
        {Button::Retry | Button::Cancel,
         Button::Cancel,
         Button::Retry,
         {"&Повторить", "Отменить"},
         Button::Cancel},
        {Button::OK | Button::Cancel,
         Button::Yes,
         Button::OK,
         {"OK", "Отменить"},
         Button::OK},  // default not offered
    };
    for (const Case& c : cases) {
        // A new Answers for each row, since it reports leftover answers when it goes out of scope.
        // The answer must be queued before message() asks for it.
        Answers answers;
        answers.push(c.answer);
        EXPECT_EQ(message("Текст", "Заголовок", Icon::Question, c.buttons, c.defaultButton),
                  c.answer);
        const Question& q = answers.lastShown();
        EXPECT_EQ(q.buttonTexts, c.texts);
        EXPECT_EQ(q.defaultButton, c.expectedDefault);
        EXPECT_EQ(q.text, "Текст");
        EXPECT_EQ(q.caption, "Заголовок");
        EXPECT_EQ(q.icon, Icon::Question);
    }
}

TEST_F(Dialogs, AnUnexpectedQuestionFailsTheTestAndTakesTheDefault) {
    int got = 0;
    // The macro passes only if the block causes exactly one non-fatal failure with this text. Here
    // the queue is empty, so message() reports the question and still returns the default.
    EXPECT_NONFATAL_FAILURE(
        {
            Answers answers;
            got = message("Сохранить?", "Запись изменена", Icon::Question, Button::Yes | Button::No,
                          Button::No);
        },
        "unexpected message box");
    EXPECT_EQ(got, Button::No);
    // An answer that the box does not offer is reported too: Retry on a box with only OK.
    EXPECT_NONFATAL_FAILURE(
        {
            Answers answers;
            answers.push(Button::Retry);
            message("Текст", "", Icon::None, Button::OK, 0);
        },
        "is not a button");
    // An answer nobody asked for is reported when answers is destroyed at the end of the block.
    EXPECT_NONFATAL_FAILURE(
        {
            Answers answers;
            answers.push(Button::OK);
        },
        "never asked for");
}

// The buttons of a shown box, left to right as they stand on the screen.
QStringList buttonsOnScreen(QMessageBox* box) {
    QList<QPushButton*> shown = box->findChildren<QPushButton*>();
    // findChildren() gives the buttons in object order, which need not be the order on the screen,
    // so they are sorted by their left edge in screen coordinates.
    std::sort(shown.begin(), shown.end(), [](QPushButton* a, QPushButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    QStringList texts;
    for (QPushButton* b : shown) texts << b->text();
    return texts;
}

TEST_F(Dialogs, TheRealBoxShowsTheButtonsInOrderAndReturnsThePressedOne) {
    int got = 0;
    // message() returns only once the box is answered. On a thread of its own it waits there while
    // the test looks at the box, and got stays 0 until then.
    runOnNewThread([&] {
        got = message("Сохранить изменения в этой записи?", "Запись изменена", Icon::Question,
                      Button::Yes | Button::No | Button::Cancel, Button::No);
    });
    auto* box = qobject_cast<QMessageBox*>(shownMessageBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Запись изменена");
    EXPECT_EQ(box->text(), "Сохранить изменения в этой записи?");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->defaultButton(), box->findChild<QPushButton*>("button4"));
    // The text is given without its ampersand here; the form with "&" is accepted as well, as the
    // next test uses it.
    answerMessageBox("Нет");
    EXPECT_EQ(got, Button::No);
}

// Esc and the close box answer with Cancel, or OK when it is the only
// button; any other box waits for a button. The stop box above all: Esc
// must never be taken for Abort, which ends the program.
TEST_F(Dialogs, ButtonOrderAndWhatEscAnswers) {
    struct Case {
        int buttons;
        Icon icon;
        QStringList onScreen;
        int escape;  // 0: Esc and the close box leave the box open
        QMessageBox::Icon shownIcon;
    };
    const Case cases[] = {
        {Button::Yes | Button::No, Icon::Question, {"&Да", "&Нет"}, 0, QMessageBox::Question},
        {Button::Yes | Button::No | Button::Cancel,
         Icon::Question,
         {"&Да", "&Нет", "Отменить"},
         Button::Cancel,
         QMessageBox::Question},
        {Button::Abort | Button::Ignore, Icon::Hand, {"&Да", "&Нет"}, 0, QMessageBox::Critical},
        {Button::Retry | Button::Cancel,
         Icon::Exclamation,
         {"&Повторить", "Отменить"},
         Button::Cancel,
         QMessageBox::Warning},
        {Button::OK, Icon::Information, {"OK"}, Button::OK, QMessageBox::Information},
        {Button::OK | Button::Cancel | Button::Help,
         Icon::None,
         {"OK", "Отменить", "&Справка"},
         Button::Cancel,
         QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onScreen.join(' ').toStdString());
        int got = 0;
        // The thread writes into got, which belongs to this pass of the loop, so each box is
        // answered before the pass ends.
        runOnNewThread([&] { got = message("Текст", "Заголовок", c.icon, c.buttons, 0); });
        auto* box = qobject_cast<QMessageBox*>(shownMessageBox());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(buttonsOnScreen(box), c.onScreen);
        EXPECT_EQ(box->icon(), c.shownIcon);
        pressKey({}, Qt::Key_Escape);
        // Where Esc may not answer, escape is 0 and got must still have its starting value.
        EXPECT_EQ(got, c.escape);
        // Esc has already closed this box, so there is nothing left to try.
        if (c.escape) continue;
        closeWindow(activeWindow());
        EXPECT_EQ(got, 0) << "the close box answered";
        // The box must still be there after both attempts, or the press below would have nothing
        // to act on.
        ASSERT_NE(shownMessageBox(), nullptr);
        answerMessageBox(c.onScreen.last());
        // Also ties offeredButtons() to the screen: its last entry must be the rightmost button.
        EXPECT_EQ(got, offeredButtons(c.buttons).last());
    }
}

TEST_F(Dialogs, TheStopBoxIgnoreGoesOn) {
    Answers answers;
    answers.push(Button::Ignore);
    // Returning from this call at all is the first thing checked; with Abort it would end the
    // process.
    stopBox("Access Denied");
    const Question& q = answers.lastShown();
    EXPECT_EQ(q.caption, "Stop");
    EXPECT_EQ(q.text, "Access Denied");
    EXPECT_EQ(q.buttons, Button::Abort | Button::Ignore);
    EXPECT_EQ(q.defaultButton, Button::Abort);
    EXPECT_EQ(q.buttonTexts, (QStringList{"&Да", "&Нет"}));
}

// The boxes that end the program are checked in a child copy of this
// test program: it answers Abort (or OK) and must exit with code 1.
int runChild(const char* testName, const char* box) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Tells the child which box to show. Without it the child would take the parent's branch and
    // start a child of its own.
    env.insert("VESK_CHILD_BOX", box);
    // The child needs no display this way.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Dialogs.%1").arg(testName)});
    if (!child.waitForFinished(30000)) return -1;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
}

TEST_F(Dialogs, TheStopBoxAbortEndsTheProgramWithCodeOne) {
    // The same test plays both parts: the child goes in here, the parent starts the child below
    // and checks its exit code. The name passed to runChild() must therefore be this test's own.
    if (qEnvironmentVariable("VESK_CHILD_BOX") == "stop") {
        Answers answers;
        answers.push(Button::Abort);
        stopBox("Access Denied");
        // Leaves at once with 0. Returning to the test framework could give exit code 1 for a
        // failed test, which would look like the expected result.
        std::_Exit(0);  // not reached when the box ends the program
    }
    EXPECT_EQ(runChild("TheStopBoxAbortEndsTheProgramWithCodeOne", "stop"), 1);
}

TEST_F(Dialogs, TheHaltBoxEndsTheProgramWithCodeOne) {
    if (qEnvironmentVariable("VESK_CHILD_BOX") == "halt") {
        // A real box, pressed by the user, on a program thread.
        runOnNewThread([] { haltBox("Ошибка добавления записи"); });
        QWidget* box = shownMessageBox();
        // Exit codes tell the outcomes apart: 5 when no box titled Halt came up, 0 when the
        // program lived on after OK, 1 when the box ended it.
        if (!box || box->windowTitle() != "Halt") std::_Exit(5);
        answerMessageBox("OK");
        std::_Exit(0);
    }
    EXPECT_EQ(runChild("TheHaltBoxEndsTheProgramWithCodeOne", "halt"), 1);
}

TEST_F(Dialogs, StandardDialogsThroughTheAnswerer) {
    // Answers are handed out in the order they were queued, so the dialogs below must be opened in
    // that same order.
    Answers answers;
    answers.pushPath("/data/VESK.rpt");
    answers.pushCancel();
    answers.pushColour(QColor(0, 0, 255));
    answers.pushPrinter("Accounts");
    // The path serves both ways: it goes in as the starting value and comes out as the choice.
    QString path = "/data";
    EXPECT_TRUE(chooseOpenFile(path, "Открыть шаблон", "Отчеты (*.rpt)"));
    EXPECT_EQ(path, "/data/VESK.rpt");
    EXPECT_EQ(answers.lastShown().kind, Question::OpenFile);
    EXPECT_EQ(answers.lastShown().filter, "Отчеты (*.rpt)");
    QString folder = "/old";
    EXPECT_FALSE(chooseFolder(folder, "Папка"));
    EXPECT_EQ(folder, "/old") << "a cancelled dialog changes nothing";
    QColor colour = Qt::black;
    EXPECT_TRUE(chooseColour(colour, "Цвет"));
    EXPECT_EQ(colour, QColor(0, 0, 255));
    // The kind of answer must fit the dialog: a font dialog that meets a printer answer is
    // reported as a failure.
    EXPECT_NONFATAL_FAILURE(
        {
            QFont font;
            chooseFont(font, "Шрифт");  // the printer answer is next in line
        },
        "the program asked");
    // An answer still queued would be reported when answers is destroyed, so the queue is emptied
    // first.
    answers.clear();
}

TEST_F(Dialogs, ARealDialogWaitsOnItsThread) {
    QColor chosen;
    bool ok = false;
    runOnNewThread([&] {
        QColor c = Qt::white;
        ok = chooseColour(c, "Цвет");
        chosen = c;
    });
    // The dialog may not be the active modal widget, so the visible top-level windows are searched
    // as well.
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QColorDialog*>(w); d && d->isVisible()) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    // Still false because chooseColour() has not returned on its thread.
    EXPECT_FALSE(ok);
    dialog->setCurrentColor(QColor(10, 20, 30));
    dialog->accept();
    // accept() only closes the dialog. The waiting thread has to run on before ok and chosen are
    // set.
    runUntilIdle();
    EXPECT_TRUE(ok);
    EXPECT_EQ(chosen, QColor(10, 20, 30));
}

TEST_F(Dialogs, TheWaitWindowShowsWhileItLives) {
    // Kept outside the block to look at the widget after WaitWindow is gone. The destructor must
    // therefore hide the widget without freeing it at once, and shown is not used again after
    // runUntilIdle().
    QWidget* shown = nullptr;
    {
        WaitWindow wait("Переиндексация ключей");
        shown = wait.widget();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(wait.text(), "Переиндексация ключей");
        wait.setText("Готово");
        EXPECT_EQ(wait.text(), "Готово");
    }
    EXPECT_FALSE(shown->isVisible());
    runUntilIdle();
}

}  // namespace
}  // namespace vesk::test
