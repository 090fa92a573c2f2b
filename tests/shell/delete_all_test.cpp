/*
 * Runs the program's frame on a thread of its own and chooses its delete-all item, then checks the
 * boxes shown, the rows left and which windows survived. The answers are queued before the item is
 * chosen, in the order in which the boxes come up. A second thread plays an open list that holds
 * the orders file, either giving way when asked to close or refusing. Whether the file is held is
 * probed by opening it exclusively from a further thread. The frame has to be past its splash
 * before the menu can be used, and each test must leave no live thread behind.
 */
#include <gtest/gtest.h>

#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "designer/designer_procedures.h"
#include "platform/fiber/scheduler.h"
#include "platform/storage/table.h"
#include "platform/ui/window.h"
#include "printing/printing_procedures.h"
#include "shell/main_frame.h"
#include "shell/shell_procedures.h"
#include "shell_fixture.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

const QString kOrdersQuestion = "Вы действительно хотите удалить все платежные поручения?";
const QString kRequestsQuestion = "Вы действительно хотите удалить все платежные требования?";
const QString kOrdersDone = "Удаление платежных поручений завершилось успешно!";
const QString kRequestsDone = "Удаление платежных требований завершилось успешно!";

// A list of payment orders: keeps the orders in use while it is open and
// closes when asked to; with `stubborn` it refuses to close.
int openOrderList(bool stubborn, bool* closed) {
    // The lambda keeps the pointer `closed` beyond this call, so the flag must outlive the list's
    // thread. The number returned is that thread's, by which the tests look up its window and ask
    // whether it lives.
    return test::runOnNewThread([stubborn, closed] {
        UseTable(VESK_PORUCH);
        Window w([](QWidget*) {}, "browse:vesk");
        // The loop ends when the window closes. A refused request keeps it running, and with it
        // the use of the table.
        for (const Event& e : w.events())
            if (stubborn && e.is(Event::CloseRequest)) w.refuseClose();
        // Released before the flag is set, so a true flag also means that this list no longer
        // holds the orders.
        ReleaseTable(VESK_PORUCH);
        if (closed) *closed = true;
    });
}

// Whether a thread of its own can have the orders file to itself now.
bool ordersFreeForExclusiveUse() {
    // Read right after the start below, so the lambda has to run to its end without waiting for an
    // event.
    bool free = false;
    test::runOnNewThread([&] {
        // An open result of 0 counts as success; another use of the file makes it non-zero.
        free = VESK_PORUCH.open(storage::Exclusive) == 0;
        VESK_PORUCH.close();
    });
    return free;
}

class DeleteAllTest : public ::testing::Test {
protected:
    // The procedures are registered and the rows written before Main starts. The click on the
    // picture ends the splash, and until then the frame takes no input.
    void SetUp() override {
        registerPrintingProcedures();
        registerDesignerProcedures();
        registerShellProcedures();
        test::ShellData::addOrders(3);
        test::ShellData::addRequests(2);
        frameThread_ = test::runOnNewThread(Main);
        frame_ = test::findWindow("Main");
        ASSERT_NE(frame_, nullptr);
        test::click("picture");
        ASSERT_TRUE(frame_->takesInput());
    }
    // A test may have closed the frame itself, so its thread is checked first. The last count also
    // catches a list or launcher thread left running.
    void TearDown() override {
        if (threadAlive(frameThread_)) test::closeWindow(frame_);
        test::runUntil([&] { return !threadAlive(frameThread_); });
        EXPECT_EQ(liveThreadCount(), 0);
    }
    void deleteAll() { test::choose("actionDeleteAll"); }

    test::ShellData data_;
    int frameThread_ = 0;
    Window* frame_ = nullptr;
};

// Goes through all four pairs of answers with a fresh, willing list each time. The two questions
// are independent: No to the orders still lets the requests go.
TEST_F(DeleteAllTest, EachTableIsEmptiedOnlyWhenTheUserAgreedToIt) {
    struct Case {
        int orders, requests;  // the answers
    } cases[] = {
        {Button::Yes, Button::Yes},
        {Button::Yes, Button::No},
        {Button::No, Button::Yes},
        {Button::No, Button::No},
    };
    for (const Case& c : cases) {
        // Fills up what the pass before deleted. The third pass keeps its 3 orders and the fourth
        // still expects 3 after this call, so the helper must set the number of rows and not add
        // to it.
        test::ShellData::addOrders(3);
        test::ShellData::addRequests(2);
        bool listClosed = false;
        const int list = openOrderList(false, &listClosed);
        // One Yes is enough to close the open list, even when it concerns only the requests.
        const bool anyYes = c.orders == Button::Yes || c.requests == Button::Yes;
        {
            test::Answers answers;
            // Both questions come before any deletion, so their answers go first and the OKs for
            // the success boxes after them. No and Yes, for instance, queue No, Yes, OK and show
            // three boxes, the last about the requests.
            answers.push(c.orders);
            answers.push(c.requests);
            if (c.orders == Button::Yes) answers.push(Button::OK);
            if (c.requests == Button::Yes) answers.push(Button::OK);
            deleteAll();

            QStringList texts;
            for (const Question& q : answers.shown()) texts << q.text;
            QStringList expected{kOrdersQuestion, kRequestsQuestion};
            if (c.orders == Button::Yes) expected << kOrdersDone;
            if (c.requests == Button::Yes) expected << kRequestsDone;
            EXPECT_EQ(texts, expected);
            // The first two boxes are the questions whatever was answered; the loop after this one
            // covers the success boxes, of which there are none after two refusals.
            for (int i = 0; i < 2; ++i) {
                const Question& q = answers.shown().at(i);
                EXPECT_EQ(q.caption, "Удаление!");
                EXPECT_EQ(q.icon, Icon::Question);
                EXPECT_EQ(q.buttons, Button::Yes | Button::No);
                EXPECT_EQ(q.defaultButton, Button::No);
            }
            for (int i = 2; i < answers.shown().size(); ++i) {
                EXPECT_EQ(answers.shown().at(i).caption, "Успешное удаление");
                EXPECT_EQ(answers.shown().at(i).icon, Icon::Exclamation);
            }
        }
        EXPECT_EQ(test::ShellData::orders(), c.orders == Button::Yes ? 0 : 3);
        EXPECT_EQ(test::ShellData::requests(), c.requests == Button::Yes ? 0 : 2);
        // The open list was closed before anything went, and only then.
        EXPECT_EQ(listClosed, anyYes);
        EXPECT_EQ(threadAlive(list), !anyYes);
        // Only after two refusals is the list still there. It is closed here so that the next pass
        // starts with one list and the flag it points to stays valid.
        if (threadAlive(list)) {
            test::closeWindow(Window::openWindows(list).value(0));
            EXPECT_FALSE(threadAlive(list));
        }
        // The frame holds the orders in use again.
        EXPECT_FALSE(ordersFreeForExclusiveUse());
        // The launcher panel is the frame's: it stands there again, once.
        int launchers = 0;
        // Adds each comparison as 0 or 1 over the windows of all threads, so a second panel left
        // by the reopening would give 2.
        for (const Window* w : Window::allOpenWindows()) launchers += w->name() == u"_Toolbar";
        EXPECT_EQ(launchers, 1);
    }
}

// The stubborn list keeps the orders in use, so they can't be had exclusively. Ignore in the stop
// box passes over that table and the requests are still deleted.
TEST_F(DeleteAllTest, AFileHeldElsewhereIsToldAndLeftWholeAndTheNextOneGoesOn) {
    const int list = openOrderList(true, nullptr);
    test::Answers answers;
    answers.push(Button::Yes);
    answers.push(Button::Yes);
    answers.push(Button::Ignore);  // the stop box about the orders
    answers.push(Button::OK);      // the requests went
    deleteAll();
    // Two questions, the stop box and one success box. It has to be an assertion, since the checks
    // below index up to 3.
    ASSERT_EQ(answers.shown().size(), 4);
    EXPECT_EQ(answers.shown().at(2).caption, "Stop");
    EXPECT_TRUE(answers.shown().at(2).text.contains(fileNameOf(VESK_PORUCH)))
        << answers.shown().at(2).text.toStdString();
    EXPECT_EQ(answers.shown().at(3).text, kRequestsDone);
    EXPECT_EQ(test::ShellData::orders(), 3);
    EXPECT_EQ(test::ShellData::requests(), 0);
    EXPECT_TRUE(threadAlive(list));

    // Closing down (not a close request) ends the stubborn list; once the
    // frame has gone too, nobody holds the orders any more.
    test::closeWindow(frame_);
    EXPECT_TRUE(test::runUntil([&] { return !threadAlive(frameThread_); }));
    EXPECT_TRUE(ordersFreeForExclusiveUse());
}

}  // namespace
}  // namespace vesk
