// The payment-order list in a window of its own: its search entries and its
// columns as the user sees them.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include "browse/list_format.h"
#include "browse/list_view.h"
#include "browse/list_window.h"
#include "browse_support.h"
#include "data/globals.h"
#include "platform/fiber/scheduler.h"
#include "platform/ini/ini.h"
#include "platform/values/calendar.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk::test {
namespace {

const QString kWindow = QStringLiteral("test:orders");

void buildOrders(QWidget* w) {
    auto* layout = new QVBoxLayout(w);
    auto* tabs = new QTabBar(w);
    tabs->setObjectName(QStringLiteral("tabs"));
    for (const char* t : {"По номеру", "По организации", "По дате"})
        tabs->addTab(QString::fromUtf8(t));
    layout->addWidget(tabs);
    for (const char* name : {"searchNumber", "searchDate"}) {
        auto* e = new QLineEdit(w);
        e->setObjectName(QString::fromLatin1(name));
        layout->addWidget(e);
    }
    auto* table = new ListView(w);
    table->setObjectName(QStringLiteral("list"));
    layout->addWidget(table);
    for (const char* name : {"insert", "change", "remove"}) {
        auto* b = new QPushButton(QString::fromLatin1(name), w);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
    }
}

// Body of the thread that start() launches. The event loop goes on until the window is closed, so
// closing the window from the test is what lets this function return.
void OrderWindow() {
    OrderList orders(10);
    Window w(buildOrders, kWindow);
    ListControls controls;
    controls.tabs = QStringLiteral("tabs");
    ListWindow lw(w, orders.list, controls);
    lw.open();
    for (const Event& e : w.events()) lw.handle(e);
    lw.close();
}

class OrderWindowTest : public ::testing::Test {
protected:
    // A test that stops at a failed assertion leaves the window's thread running. It has to end
    // here, because data and nothingAsked are destroyed right after this body while the thread
    // could still be using them.
    ~OrderWindowTest() override {
        if (thread_ && threadAlive(thread_)) {
            closeWindow(findWindow(kWindow));
            runUntil([&] { return !threadAlive(thread_); });
        }
    }
    void start() {
        // The window is looked up straight after the launch, which relies on runOnNewThread()
        // coming back with the window already made.
        thread_ = runOnNewThread(OrderWindow);
        window_ = findWindow(kWindow);
        ASSERT_NE(window_, nullptr);
    }
    ListView* table() const { return window_->control<ListView>(QStringLiteral("list")); }
    QString cellText(int row, int column) const {
        return table()->model()->index(row, column).data().toString().trimmed();
    }
    // With nothing selected the row is -1, and the result is an empty string instead of a read
    // outside the model.
    QString selectedNumber() const {
        const int r = table()->currentIndex().row();
        return r >= 0 ? cellText(r, 0) : QString();
    }

    BrowseData data;
    Answers nothingAsked;
    int thread_ = 0;
    Window* window_ = nullptr;
};

TEST_F(OrderWindowTest, ANumberHalfTypedIntoTheSearchEntryOutlivesRedisplaysUntilAccepted) {
    addOrders(5);
    start();
    auto* entry = window_->control<QLineEdit>(QStringLiteral("searchNumber"));
    ASSERT_NE(entry, nullptr);
    click(QStringLiteral("searchNumber"));
    entry->insert(QStringLiteral("4"));
    runUntilIdle();

    // Neither redisplay may take the typed 4 away, nor may the list move to it: order 1 stays
    // selected until Return is pressed.
    for (Event::Kind redisplay : {Event::GainedFocus, Event::Resized}) {
        window_->post(redisplay);
        runUntilIdle();
        EXPECT_EQ(entry->text(), QStringLiteral("4")) << int(redisplay);
        EXPECT_EQ(selectedNumber(), QStringLiteral("1"));
    }

    pressKey(QStringLiteral("searchNumber"), Qt::Key_Return);
    EXPECT_EQ(selectedNumber(), QStringLiteral("4"));
}

TEST_F(OrderWindowTest, ColumnsAreWideEnoughForTheirValuesWhileTheLayoutKeepsTheDesignedWidths) {
    addOrder(1, quint32(dayNumber(2026, 12, 21)));
    start();
    ListView* t = table();
    // A cell's text has a margin of the style's value plus one pixel on both sides, and one more
    // pixel is added on top. With a style value of 2 that makes 2 * (2 + 1) + 1 = 7.
    const int margins =
        2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1) + 1;
    const QFontMetrics metrics = t->fontMetrics();
    struct Case {
        int column;
        QString widest;
    };
    // The second text is 15 characters long, sign and separators included, which is the full width
    // of its picture.
    const Case cases[] = {
        {1, QStringLiteral("88.88.8888")},       // "@D6." designed 47 wide
        {2, QStringLiteral("-888,888,888.88")},  // "@n-15.2"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_GE(t->columnWidth(c.column), metrics.horizontalAdvance(c.widest) + margins);
    }
    EXPECT_EQ(cellText(0, 1), QStringLiteral("21.12.2026"));

    // The ini entry is read once the thread has ended, so that what OrderWindow() saves while
    // closing is already there. A missing entry reads as "(none)" and fails the comparison.
    closeWindow(window_);
    runUntil([&] { return !threadAlive(thread_); });
    EXPECT_EQ(getIni(u"browse:vesk", u"?Browse:1", u"(none)", LayoutIniPath), kOrderFormat);
}

}  // namespace
}  // namespace vesk::test
