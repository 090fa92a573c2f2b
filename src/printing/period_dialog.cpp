/*
 * Lets the user set the dates, currency, organization filters and register number, and writes each
 * accepted answer straight into the shared ChosenPeriod, baseval and nameval. SetupPrint resets
 * the filters, opens the window and loops over its events, passing them to PeriodDialog, which
 * reads the control, stores the value and redraws what depends on it. Leaving without the continue
 * button does not undo answers already stored; the outcome alone tells the caller that the user
 * cancelled. The ORGANIZ and ALIAS_ORG buffers supply the two organization names shown and must
 * stay in step with ID_ORG and ID_AORG.
 */
#include "printing/period_dialog.h"

#include <QComboBox>
#include <algorithm>
#include <vector>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/standard_message.h"
#include "data/tables.h"
#include "data/window_position.h"
#include "directories/select_org.h"
#include "directories/select_self.h"
#include "pickers/pick_date.h"
#include "platform/picture/picture.h"
#include "platform/storage/errors.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/values/calendar.h"
#include "ui_SetupPrint.h"

namespace vesk {

RegisterPeriod ChosenPeriod;

RegisterPeriod CopyRegisterPeriod() {
    RegisterPeriod p = ChosenPeriod;
    // The dialog stores the currency in the global, so without this line the copy would carry
    // whatever the shared struct's own member last held.
    p.baseval = baseval;
    return p;
}

namespace {

const QString kProcedure = QStringLiteral("setup:print");
const QString kDatePicture = QStringLiteral("@d6.");

struct Currency {
    QString name;
    quint8 id = 0;
};

// Unreadable means the key could not be set: the list stays empty and the dialog goes on. Failed
// means a read broke off midway, and the dialog closes.
enum class ListFill { Filled, Unreadable, Failed };

// Every currency, sorted by name for the list; nameval names the chosen one.
ListFill readCurrencies(std::vector<Currency>& out) {
    out.clear();
    if (VALUTA.setKey(VALUTA.key(QStringLiteral("VAL:BY_ID"))) != storage::NoError) {
        StandardMessage(36, VALUTA.label());
        return ListFill::Unreadable;
    }
    for (;;) {
        const int rc = VALUTA.next();
        if (rc == storage::RecordNotAvailable) break;
        if (rc != storage::NoError) {
            StandardMessage(35, VALUTA.label());
            return ListFill::Failed;
        }
        out.push_back({clipRight(VALUTA->NAME_VAL), VALUTA->ID_VAL});
    }
    // The sort is stable, so names that compare equal without regard to case stay in the order in
    // which the key delivered them.
    std::stable_sort(out.begin(), out.end(), [](const Currency& a, const Currency& b) {
        return compareNoCase(a.name, b.name) < 0;
    });
    return ListFill::Filled;
}

class PeriodDialog {
public:
    explicit PeriodDialog(Window& w) : w_(w) {}

    void showAll() {
        showDate(QStringLiteral("beginDate"), ChosenPeriod.BEGINDATE);
        showDate(QStringLiteral("endDate"), ChosenPeriod.ENDDATE);
        showDate(QStringLiteral("registerDate"), qint32(ChosenPeriod.DATA_REESTR));
        w_.setText(QStringLiteral("registerNumber"), clipRight(ChosenPeriod.NOM_REESTR));
        w_.setChecked(QStringLiteral("fromOrg"), ChosenPeriod.FROM_ORG == 1);
        w_.setChecked(QStringLiteral("toOrg"), ChosenPeriod.TO_ORG == 1);
        showGroups();
        showNames();
    }

    // Returns false only when reading broke off midway, which makes SetupPrint leave its event
    // loop as cancelled. When no currency has the identifier in baseval, the old nameval stays as
    // the text of the box, unless the list is empty or the name is blank.
    bool fillCurrencies() {
        auto* box = w_.control<QComboBox>(QStringLiteral("currency"));
        box->clear();
        const ListFill fill = readCurrencies(currencies_);
        if (fill == ListFill::Failed) return false;
        int chosen = -1;
        for (const Currency& c : currencies_) {
            box->addItem(c.name, uint(c.id));
            // By identifier: a name longer than nameval's 20 characters still matches.
            if (c.id == baseval) chosen = box->count() - 1;
        }
        // The index serves both the box and currencies_ because both were filled in the same
        // order. With sorted identifiers 3, 1, 2 and baseval 1, chosen is 1.
        if (chosen >= 0) {
            nameval = currencies_[chosen].name.left(kNamevalLength);
        } else if (clipRight(nameval).isEmpty() || currencies_.empty()) {
            nameval.clear();
        }
        // Index -1 also clears the text of an editable box, so the name has to be put back after
        // this call, not before it.
        box->setCurrentIndex(chosen);
        if (chosen < 0) box->setEditText(nameval);
        return true;
    }

    // The typed or chosen line; false (focus kept) when no line has that name.
    bool acceptCurrency() {
        auto* box = w_.control<QComboBox>(QStringLiteral("currency"));
        // The list's names were clipped on the right when read, so the typed text is clipped too
        // before the exact comparison. When nothing matches, baseval and nameval keep their former
        // values.
        const QString text = clipRight(box->currentText());
        const int at = box->findText(text, Qt::MatchExactly);
        if (at < 0) {
            w_.setFocusTo(QStringLiteral("currency"));
            return false;
        }
        box->setCurrentIndex(at);
        baseval = quint8(box->itemData(at).toUInt());
        nameval = box->itemText(at).left(kNamevalLength);
        return true;
    }

    // A date entry; false (beep, focus kept) when it does not read as a date.
    bool acceptDate(const QString& control) {
        // When the text is refused, the control is redrawn from the stored date, so the typed text
        // is dropped and ChosenPeriod does not change.
        const std::optional<Value> v = deformat(w_.text(control), kDatePicture);
        if (!v) {
            beep();
            showDate(control, dateOf(control));
            w_.setFocusTo(control);
            return false;
        }
        setDate(control, qint32(v->toInt()));
        // Shown again from the stored value, so that the entry appears in the form of the picture
        // however it was typed.
        showDate(control, dateOf(control));
        return true;
    }

    // Reads the entries again when the user continues, instead of relying on an earlier event to
    // have stored them. It stops at the first one refused, which takes the focus; dates accepted
    // before it stay stored.
    bool acceptAll() {
        for (const char* c : {"beginDate", "endDate", "registerDate"})
            if (!acceptDate(QString::fromLatin1(c))) return false;
        ChosenPeriod.NOM_REESTR = w_.text(QStringLiteral("registerNumber")).left(kNomReestrWidth);
        if (!acceptCurrency()) return false;
        return true;
    }

    void pickDate(const QString& control, const QString& button) {
        // The typed date is taken first, so the calendar starts from what the control shows; text
        // that is not a date keeps the calendar from opening.
        if (!acceptDate(control)) return;
        qint32 day = dateOf(control);
        // The button's top is relative to the window, so the two are added: a window at 200 with
        // the button at 40 gives 240.
        const int top = w_.geometry().top() + w_.control(button)->geometry().top();
        PickDate(day, top);
        setDate(control, day);
        showDate(control, day);
    }

    // A cancelled selection also drops an earlier choice, buffer and identifier together, so the
    // name shown always belongs to the filter.
    void counterpartyLookup() {
        if (select(SelectOrg)) {
            ChosenPeriod.ID_ORG = qint32(ORGANIZ->ID_ORG);
        } else {
            ORGANIZ.clear();
            // A filter without its organization would list none: off with the name.
            ChosenPeriod.ID_ORG = 0;
        }
        showNames();
    }

    void ownLookup() {
        if (select(SelectSelf)) {
            ChosenPeriod.ID_AORG = qint32(ORGANIZ->ID_ORG);
            // The copy must be made before ORGANIZ is cleared below, since the selected record is
            // held there.
            ALIAS_ORG.copyRecordFrom(ORGANIZ);
        } else {
            ALIAS_ORG.clear();
            ChosenPeriod.ID_AORG = 0;
        }
        // The selector hands its choice over in ORGANIZ: the counterparty goes back there.
        ORGANIZ.clear();
        // The key lookup takes its value from the buffer, so the identifier is set after clearing
        // and before get. Without a counterparty the buffer just stays blank.
        ORGANIZ->ID_ORG = quint32(ChosenPeriod.ID_ORG);
        if (ChosenPeriod.ID_ORG == 0 ||
            ORGANIZ.get(ORGANIZ.key(QStringLiteral("ORG:BY_ID"))) != storage::NoError)
            ORGANIZ.clear();
        showNames();
    }

    // Unticking a filter leaves its identifier alone, so ticking it again brings the same
    // organization back.
    void toggled() {
        ChosenPeriod.FROM_ORG = w_.checked(QStringLiteral("fromOrg")) ? 1 : 0;
        ChosenPeriod.TO_ORG = w_.checked(QStringLiteral("toOrg")) ? 1 : 0;
        showGroups();
    }

    // "Продолжить": a ticked filter needs its organization.
    bool mayContinue() {
        // Only a ticked side is checked: FROM_ORG 1 with ID_ORG 0 is refused, while FROM_ORG 0
        // passes whatever ID_ORG holds.
        if (ChosenPeriod.FROM_ORG == 1 && ChosenPeriod.ID_ORG == 0) {
            beep();
            w_.setFocusTo(QStringLiteral("orgLookup"));
            return false;
        }
        if (ChosenPeriod.TO_ORG == 1 && ChosenPeriod.ID_AORG == 0) {
            beep();
            w_.setFocusTo(QStringLiteral("selfLookup"));
            return false;
        }
        return true;
    }

private:
    // Names other than the first two fall through to the register's date, here and in setDate, so
    // another date control needs a branch in both.
    qint32 dateOf(const QString& control) const {
        if (control == QLatin1String("beginDate")) return ChosenPeriod.BEGINDATE;
        if (control == QLatin1String("endDate")) return ChosenPeriod.ENDDATE;
        return qint32(ChosenPeriod.DATA_REESTR);
    }
    // DATA_REESTR is unsigned, so a negative day is raised to 0; otherwise -1 would be stored as
    // 4294967295.
    void setDate(const QString& control, qint32 day) {
        if (control == QLatin1String("beginDate"))
            ChosenPeriod.BEGINDATE = day;
        else if (control == QLatin1String("endDate"))
            ChosenPeriod.ENDDATE = day;
        else
            ChosenPeriod.DATA_REESTR = quint32(std::max(day, 0));
    }

    // Zero and negative days mean that no date is set, and show as an empty control.
    void showDate(const QString& control, qint32 day) {
        w_.setText(control,
                   day > 0 ? format(Value(qint64(day)), kDatePicture).trimmed() : QString());
    }

    void showGroups() {
        for (const char* c : {"orgPrompt", "orgName", "orgLookup"})
            w_.setEnabled(QString::fromLatin1(c), ChosenPeriod.FROM_ORG == 1);
        for (const char* c : {"selfPrompt", "selfName", "selfLookup"})
            w_.setEnabled(QString::fromLatin1(c), ChosenPeriod.TO_ORG == 1);
    }

    // The names come from the record buffers and not from the identifiers, so the buffers must be
    // up to date before this is called.
    void showNames() {
        w_.setText(QStringLiteral("orgName"), clipRight(ORGANIZ->NAME).left(100));
        w_.setText(QStringLiteral("selfName"), clipRight(ALIAS_ORG->NAME).left(100));
    }

    bool select(void (*selector)()) {
        SetForCall asking(RequestedAction, Request::Select);
        // Reset before the call, so a selector that returns without setting an outcome counts as
        // cancelled instead of repeating an older Completed.
        ActionOutcome.get() = Outcome::None;
        selector();
        return ActionOutcome.get() == Outcome::Completed;
    }

    // Held by reference: the window must outlive this object, which is why SetupPrint declares it
    // first.
    Window& w_;
    std::vector<Currency> currencies_;
};

}  // namespace

void SetupPrint() {
    TakeRequestedAction();
    // Dates, currency and the register's number and date carry over from the last use, and only
    // zero values get defaults. The organization filters start empty every time.
    if (ChosenPeriod.BEGINDATE == 0) ChosenPeriod.BEGINDATE = todayDay();
    if (ChosenPeriod.ENDDATE == 0) ChosenPeriod.ENDDATE = todayDay();
    if (baseval == 0) baseval = 1;
    ChosenPeriod.FROM_ORG = 0;
    ChosenPeriod.ID_ORG = 0;
    ChosenPeriod.TO_ORG = 0;
    ChosenPeriod.ID_AORG = 0;
    ORGANIZ.clear();
    ALIAS_ORG.clear();
    Outcome outcome = Outcome::Cancelled;

    TakenTables tables{&ALIAS_ORG, &KONFIG, &ORGANIZ, &VALUTA};
    Window w(Ui::SetupPrint{}, kProcedure);
    PeriodDialog dialog(w);
    w.open();
    RestoreWindowPosition(w, LayoutIniPath, kProcedure);
    dialog.showAll();

    for (const Event& e : w.events()) {
        if (e.is(Event::Opened)) {
            // Leaving here keeps the outcome at Cancelled.
            if (!dialog.fillCurrencies()) break;
            dialog.showAll();
            w.setFocusTo(QStringLiteral("beginDate"));
        } else if (e.is(Event::Accepted, QStringLiteral("beginCalendar"))) {
            dialog.pickDate(QStringLiteral("beginDate"), e.control);
        } else if (e.is(Event::Accepted, QStringLiteral("endCalendar"))) {
            dialog.pickDate(QStringLiteral("endDate"), e.control);
        } else if (e.is(Event::Accepted, QStringLiteral("beginDate")) ||
                   e.is(Event::Accepted, QStringLiteral("endDate")) ||
                   e.is(Event::Accepted, QStringLiteral("registerDate"))) {
            dialog.acceptDate(e.control);
        } else if (e.is(Event::Rejected)) {
            beep();
            w.setFocusTo(e.control);
        } else if (e.is(Event::Accepted, QStringLiteral("currency"))) {
            dialog.acceptCurrency();
        } else if (e.is(Event::Accepted, QStringLiteral("registerNumber"))) {
            ChosenPeriod.NOM_REESTR = w.text(e.control).left(kNomReestrWidth);
        } else if (e.is(Event::Accepted, QStringLiteral("orgLookup"))) {
            dialog.counterpartyLookup();
        } else if (e.is(Event::Accepted, QStringLiteral("selfLookup"))) {
            dialog.ownLookup();
        } else if (e.is(Event::Accepted, QStringLiteral("fromOrg")) ||
                   e.is(Event::Accepted, QStringLiteral("toOrg"))) {
            dialog.toggled();
        } else if (e.is(Event::Accepted, QStringLiteral("continueButton"))) {
            // Entries are stored first and the filters checked after that; if either step refuses,
            // the window stays open with the focus on the control to correct.
            if (dialog.acceptAll() && dialog.mayContinue()) {
                outcome = Outcome::Completed;
                break;
            }
        }
    }
    // Reached however the loop ended, so the window's position is saved after a cancel as well.
    tables.release();
    SaveWindowPosition(w, LayoutIniPath, kProcedure);
    w.close();
    ReturnOutcome(outcome);
}

}  // namespace vesk
