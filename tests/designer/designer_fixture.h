#pragma once
// What the designer's window tests share: a configuration folder of their
// own (the user profile keeps layouts and settings), the Russian engine
// language, and a small template with two group breaks and a few variables.

#include <gtest/gtest.h>

#include "platform/expr/binding.h"
#include "reports/dictionary.h"
#include "reports/report_formatter.h"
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

}  // namespace vesk::test
