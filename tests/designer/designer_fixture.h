#pragma once
// What the designer's window tests share: a configuration folder of their
// own (the user profile keeps layouts and settings), the Russian engine
// language, and a small template with two group breaks and a few variables.

#include <gtest/gtest.h>

#include "designer/desk_top.h"
#include "platform/expr/binding.h"
#include "platform/ui/window.h"
#include "reports/dictionary.h"
#include "reports/report_formatter.h"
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

    Formatter f;
};

}  // namespace vesk::test
