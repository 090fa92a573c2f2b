/*
 * Runs the preview's three dialogs, each as a window with its own event loop that ends on a button
 * or Escape. They differ in when the caller sees the result: the print dialog writes to `choice`
 * only when printing is confirmed, the jump returns a page number, and the layout stores its grid
 * however the loop ends. The print dialog also recomputes its bounds, picture and print button
 * after each event, so they follow the controls.
 */
#include "reports/preview/preview_dialogs.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSignalBlocker>
#include <QSpinBox>

#include "platform/ui/window.h"
#include "reports/preview/print_dialog.h"
#include "reports/preview/print_pages.h"
#include "ui_JumpToPage.h"
#include "ui_PreviewLayout.h"
#include "ui_PreviewPrintDialog.h"

namespace vesk {

namespace {

bool isEscape(const Event& e) {
    return e.is(Event::AlertKey) && e.key == Key::code(Qt::Key_Escape);
}

// Three stacks of three sheets: collated each stack holds 1, 2, 3 (3 on
// top); otherwise the first stack all 1, the second all 2, the third all 3.
QPixmap collatePicture(bool collated) {
    QPixmap picture(156, 60);
    // A new pixmap has undefined content, so it is cleared before the sheets are drawn.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    // Each sheet's number stands in its top left corner, which the sheet in
    // front of it leaves uncovered.
    for (int stack = 0; stack < 3; ++stack) {
        // Back to front, so each sheet covers the one before it except for a strip 9 pixels wide
        // at the left and top.
        for (int sheet = 0; sheet < 3; ++sheet) {
            // The last sheet of the last stack starts at x = 6 + 104 + 18 = 128, y = 4 + 18 = 22
            // and ends at 154 by 56, just inside the 156 by 60 picture. Larger sheets or steps
            // need a larger picture.
            const QRect r(6 + stack * 52 + sheet * 9, 4 + sheet * 9, 26, 34);
            p.fillRect(r, Qt::white);
            p.setPen(Qt::black);
            p.drawRect(r);
            const int number = collated ? sheet + 1 : stack + 1;
            p.drawText(QRect(r.left() + 1, r.top(), 9, 10), Qt::AlignCenter,
                       QString::number(number));
        }
    }
    return picture;
}

// Listed in the order of PreviewPages, whose values start at 1: chosenOption() turns index i into
// PreviewPages(i + 1). A new option has to take the same place in both.
const QString kOptions[] = {QStringLiteral("option1"), QStringLiteral("option2"),
                            QStringLiteral("option3"), QStringLiteral("option4"),
                            QStringLiteral("option5"), QStringLiteral("option6"),
                            QStringLiteral("option7")};

PreviewPages chosenOption(Window& w) {
    for (int i = 0; i < 7; ++i)
        if (w.checked(kOptions[i])) return PreviewPages(i + 1);
    return PreviewPages::All;
}

}  // namespace

// Fills the controls from `choice`, connects them, then loops. Nothing goes back into `choice`
// before the print button is accepted, so a cancelled dialog leaves it as it came.
bool PreviewPrintDialog(PreviewPrint& choice, const PreviewState& state, QPrinter& printer) {
    Window w(Ui::PreviewPrintDialog{}, QStringLiteral("PreviewPrintDialog"));
    openAsDialog(w);
    const int count = state.pageCount();
    const QPrinterInfo info(printer);
    w.setText(QStringLiteral("printerName"), printerShownName(printer));
    const QString where = info.location().isEmpty() ? info.description() : info.location();
    w.setText(QStringLiteral("printerPort"), QStringLiteral("в ") + where);
    w.setHidden(QStringLiteral("printerPort"), where.isEmpty());
    auto* copies = w.control<QSpinBox>(QStringLiteral("copies"));
    auto* from = w.control<QSpinBox>(QStringLiteral("rangeFrom"));
    auto* to = w.control<QSpinBox>(QStringLiteral("rangeTo"));
    auto* picture = w.control<QLabel>(QStringLiteral("collatePicture"));
    copies->setValue(std::max(choice.copies, 1));
    w.setChecked(QStringLiteral("collate"), choice.collate);
    w.setEnabled(QStringLiteral("collate"), false);
    picture->setPixmap(collatePicture(choice.collate));
    const int last = std::max(count, 1);
    // The order matters, as each box limits the other. `to` is settled first within the report,
    // then `from` up to it, and last the minimum of `to` rises to `from`. A choice of 3 to 9 in a
    // report of 5 pages becomes 3 to 5; a reversed 4 to 2 becomes 4 to 4.
    to->setRange(std::clamp(choice.from, 1, last), last);
    to->setValue(std::clamp(choice.to, 1, last));
    from->setRange(1, to->value());
    from->setValue(std::clamp(choice.from, 1, to->value()));
    to->setMinimum(from->value());
    w.setChecked(kOptions[0], true);
    // With one page the option group is off and the first option, checked just above, stays in
    // force.
    w.setEnabled(QStringLiteral("pagesOption"), count > 1);

    // Each bound follows the other box as it changes.
    auto redisplay = [&] {
        const PreviewPages option = chosenOption(w);
        const bool range = option == PreviewPages::Range;
        from->setEnabled(range);
        to->setEnabled(range);
        {
            // A new bound can move a box's value. With signals blocked this posts no event, so one
            // change does not set off another round of the loop.
            const QSignalBlocker a(from), b(to);
            from->setMaximum(to->value());
            to->setMinimum(from->value());
        }
        // A trial run of the selection itself: with the marked pages chosen and none marked, or
        // the even pages of a one-page report, the list is empty and the button goes off. Copies
        // and collation do not affect the result.
        PreviewPrint trial{option, from->value(), to->value(), copies->value(), true};
        // Nothing to print is not offered as a print.
        w.setEnabled(QStringLiteral("print"), !previewPagesChosen(state, trial).isEmpty());
        picture->setPixmap(collatePicture(w.checked(QStringLiteral("collate"))));
    };
    redisplay();
    // Connected after the boxes are filled, so the starting values post nothing. Events from the
    // two range boxes match no branch below, but they still reach redisplay() at the end of the
    // round.
    for (QSpinBox* box : {copies, from, to})
        QObject::connect(box, &QSpinBox::valueChanged, box,
                         [&w, box] { w.post(Event::NewSelection, box->objectName()); });

    bool printing = false;
    for (const Event& e : w.events()) {
        if (e.is(Event::Opened)) {
            w.setFocusTo(QStringLiteral("copies"));
        } else if (e.is(Event::NewSelection, QStringLiteral("copies")) ||
                   e.is(Event::Accepted, QStringLiteral("copies"))) {
            // Collation makes a difference only with at least two copies of at least two pages.
            w.setEnabled(QStringLiteral("collate"), copies->value() >= 2 && count >= 2);
        } else if (e.is(Event::Accepted, QStringLiteral("print"))) {
            choice.pages = chosenOption(w);
            // The range is written back only when it was chosen; otherwise `choice` keeps its
            // earlier range, which the other options ignore.
            if (choice.pages == PreviewPages::Range) {
                choice.from = from->value();
                choice.to = to->value();
            }
            choice.copies = copies->value();
            choice.collate = w.checked(QStringLiteral("collate"));
            printing = true;
            break;
        } else if (e.is(Event::Accepted, QStringLiteral("cancel")) || isEscape(e)) {
            break;
        }
        if (w.isOpen()) redisplay();
    }
    w.close();
    return printing;
}

void PreviewLayout(PreviewState& state) {
    Window w(Ui::PreviewLayout{}, QStringLiteral("PreviewLayout"));
    openAsDialog(w);
    auto* columns = w.control<QSpinBox>(QStringLiteral("columns"));
    auto* rows = w.control<QSpinBox>(QStringLiteral("rows"));
    columns->setValue(state.columns());
    rows->setValue(state.rows());
    for (const Event& e : w.events()) {
        if (e.is(Event::Opened)) w.setFocusTo(QStringLiteral("columns"));
        // Escape ends the loop just as the button does, and the grid is stored in both cases.
        if (e.is(Event::Accepted, QStringLiteral("ok")) || isEscape(e)) break;
    }
    // The boxes edit the grid itself: what they show when the window goes holds.
    state.setGrid(columns->value(), rows->value());
    // Closed only after the boxes have been read, since they belong to the window.
    w.close();
}

int JumpToPage(int current, int pageCount) {
    Window w(Ui::JumpToPage{}, QStringLiteral("JumpToPage"));
    openAsDialog(w);
    auto* page = w.control<QSpinBox>(QStringLiteral("page"));
    page->setRange(1, std::max(pageCount, 1));
    page->setValue(current);
    // Starts as the current page, so each way out other than the ok button returns it unchanged.
    int chosen = current;
    for (const Event& e : w.events()) {
        if (e.is(Event::Opened)) w.setFocusTo(QStringLiteral("page"));
        if (e.is(Event::Accepted, QStringLiteral("ok"))) {
            chosen = page->value();
            break;
        }
        if (e.is(Event::Accepted, QStringLiteral("cancel")) || isEscape(e)) break;
    }
    w.close();
    return chosen;
}

}  // namespace vesk
