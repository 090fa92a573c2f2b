#pragma once
// What the designer's window tests share: a configuration folder of their
// own (the user profile keeps layouts and settings), the Russian engine
// language, and a small template with two group breaks and a few variables.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "designer/desk_top.h"
#include "platform/expr/binding.h"
#include "platform/ui/window.h"
#include "reports/model/dictionary.h"
#include "reports/model/report_formatter.h"
#include "support/driver.h"
#include "support/report_settings.h"

namespace vesk::test {

class DesignerTest : public ReportSettingsTest {
protected:
    // A data description of one table, the calculated-variables branch, two
    // nested group breaks (by date, then by number) and two variables.
    static void buildTemplate(ReportFormatter& f);

    static void look(QWidget* w, const QString& name);
};

// The small template, its variables bound, and a way to find a dictionary row by what it shows.
class BoundTemplateTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        buildTemplate(f);
        f.BindVariables();
    }
    // The 1-based dictionary row showing `display` (or naming that field); 0 when there is none.
    int row(const QString& display) const {
        for (int i = 0; i < int(f.LEVELQUEUE.size()); ++i)
            if (f.LEVELQUEUE[i].DISPLAY == display || f.LEVELQUEUE[i].FIELDNAME == display)
                return i + 1;
        return 0;
    }
    ReportFormatter f;
    BindScope scope;
};

// The real desk top on a formatter of the test's own: a payment-order
// template on 420 x 594 units unless `prepare` says otherwise, opened on a
// thread of its own by open() and closed after the test without the save
// question.
template <class Formatter = ReportFormatter>
class DeskTopTestBase : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        f.InitFormatter();
        f.PAPERWIDTH = 420;
        f.PAPERHEIGHT = 594;
        f.REPORTTYPE = QStringLiteral("Платежное поручение");
        prepare(f);
        f.NewTemplate();
    }
    void TearDown() override {
        if (desk()) {
            f.MODIFIEDFLAG = 0;
            closeWindow(desk());
        }
        DesignerTest::TearDown();
    }
    // Before the new template is set up.
    virtual void prepare(Formatter&) {}
    void open() {
        runOnNewThread([this] { DeskTop(f); });
        ASSERT_TRUE(runUntil([] { return desk() != nullptr; }));
    }
    static Window* desk() { return findWindow(QStringLiteral("DeskTop")); }
    static QWidget* view() { return findControl(QStringLiteral("desk")); }
    static Window* box() { return findWindow(QStringLiteral("PropertyBox")); }

    // A detail band with one new frame, as the user makes them.
    ReportFrame* addFrame() {
        choose(QStringLiteral("bandDetail"));
        choose(QStringLiteral("frameCreate"));
        return f.OBJECTS.empty() ? nullptr : f.OBJECTS.back().get();
    }
    // The pointer moved over the desk, with `buttons` held.
    static void movePointer(QPoint to, Qt::MouseButtons buttons = Qt::NoButton) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view()->mapToGlobal(QPointF(to)),
                         Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &move);
        runUntilIdle();
    }
    // The pointer pressed at `from`, moved to `to` and let go, on the real surface.
    static void drag(QPoint from, QPoint to) {
        QTest::mousePress(view(), Qt::LeftButton, {}, from);
        runUntilIdle();
        movePointer(to, Qt::LeftButton);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, to);
        runUntilIdle();
    }
    static void click(QPoint at) {
        QTest::mouseClick(view(), Qt::LeftButton, {}, at);
        runUntilIdle();
    }
    // What the desk shows on the screen now, as it was last drawn (not drawn
    // anew for the test), in desk units.
    static QImage shown() {
        runUntil([] { return false; }, 30);  // pending repaints reach the screen
        QWidget* top = view()->window();
        const QPoint at = view()->mapTo(top, QPoint());
        return top->screen()
            ->grabWindow(top->winId(), at.x(), at.y(), view()->width(), view()->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    Formatter f;
};

}  // namespace vesk::test
