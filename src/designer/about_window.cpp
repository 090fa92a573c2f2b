#include "designer/about_window.h"

#include <QWidget>

#include "platform/ui/window.h"
#include "reports/model/local_text.h"
#include "ui_AboutDesigner.h"

namespace vesk {

void AboutWindow(QWidget* owner) {
    Window w(Ui::AboutDesigner{}, QStringLiteral("AboutDesigner"));
    w.setTopLevel(true);
    QWidget* about = w.widget();
    // A window of its own without caption, kept above the designer.
    about->setParent(owner ? owner->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    w.setText(QStringLiteral("designerName"),
              LocalText(QStringLiteral("Report Formatter"), w.text(QStringLiteral("designerName")),
                        QStringLiteral("ReportFormatter"), QStringLiteral("DeskTop")));
    // Sized after the text is set, since the name affects the width, and before centring: a
    // 300x200 box over a 1000x700 owner at 0,0 lands at 350,250.
    about->adjustSize();
    if (owner) {
        QRect r(QPoint(), about->size());
        r.moveCenter(owner->window()->frameGeometry().center());
        about->move(r.topLeft());
    }
    w.open();
    w.setTimer(AboutShowMs);
    for (int button :
         {Key::MouseLeft, Key::MouseRight, Key::MouseLeftDouble, Key::MouseRightDouble})
        w.alert(button);
    for (const Event& e : w.events()) {
        if (e.is(Event::Timer) || e.is(Event::AlertKey)) w.post(Event::CloseRequest);
    }
    w.close();
}

}  // namespace vesk
