/*
 * Edits one band's print condition, trailing text and sheet rules through a working copy.
 * BandPropertiesRules takes the values from the band, decides which checks the band's type and the
 * other checks permit, and writes back in save() once the expressions have passed.
 * BandPropertiesWindow shows that copy, feeds the user's input into it and redraws the checks
 * after each change. Closing or cancelling therefore leaves the band untouched.
 */
#include "reports/editing/band_properties.h"

#include <QKeySequence>
#include <QPlainTextEdit>

#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "reports/model/expression_check.h"
#include "reports/model/local_text.h"
#include "ui_BandProperties.h"
#include "ui_BreakProperties.h"

namespace vesk {

namespace {

bool pageBand(std::uint8_t type) {
    return type == std::uint8_t(BandType::PageHeader) || type == std::uint8_t(BandType::PageFooter);
}

// Indexed by Check, so its order must follow the enum. The pairs work both ways: a new sheet
// before the band contradicts staying with the prior band, and a new sheet after it contradicts
// staying with the next.
constexpr BandPropertiesRules::Check kPartner[4] = {
    BandPropertiesRules::WithPrior, BandPropertiesRules::WithNext, BandPropertiesRules::PageBefore,
    BandPropertiesRules::PageAfter};

}  // namespace

BandPropertiesRules::BandPropertiesRules(const ReportBand& band)
    : expression(band.BANDEXPRESSION), trailing(band.TRAILINGTEXT), type_(band.BANDTYPE) {
    flags_[PageBefore] = band.PAGEBEFORE;
    flags_[PageAfter] = band.PAGEAFTER;
    flags_[WithPrior] = band.WITHPRIOR;
    flags_[WithNext] = band.WITHNEXT;
    // A loaded band may hold page flags its type does not permit. They are dropped before
    // exclude() runs, or a forbidden page flag would first switch off its partner.
    if (pageBand(type_)) flags_[PageBefore] = flags_[PageAfter] = 0;
    if (type_ == std::uint8_t(BandType::ReportHeader)) flags_[PageBefore] = 0;
    if (type_ == std::uint8_t(BandType::ReportFooter)) flags_[PageAfter] = 0;
    exclude();
}

// The range test relies on the numeric order of BandType: group header, detail, group footer and
// report footer have the same-sheet rules. The new-sheet rules are open to everything but page
// headers and footers.
bool BandPropertiesRules::enabled(Part p) const {
    if (p == SameSheetGroup)
        return type_ >= std::uint8_t(BandType::GroupHeader) &&
               type_ <= std::uint8_t(BandType::ReportFooter);
    return !pageBand(type_);
}

bool BandPropertiesRules::allowed(Check c) const {
    switch (c) {
        case PageBefore:
            return enabled(NewSheetGroup) && type_ != std::uint8_t(BandType::ReportHeader);
        case PageAfter:
            return enabled(NewSheetGroup) && type_ != std::uint8_t(BandType::ReportFooter);
        case WithPrior:
            return enabled(SameSheetGroup);
        case WithNext:
            return enabled(SameSheetGroup) && type_ != std::uint8_t(BandType::ReportFooter);
    }
    return false;
}

// A permitted check that is ticked stays enabled, because its partner has been cleared, so the
// user can untick it and free the partner.
bool BandPropertiesRules::enabled(Check c) const {
    // A rule that its partner excludes cannot be ticked; one the band's type
    // forbids stays off whatever its partner does.
    return allowed(c) && !flags_[kPartner[c]];
}

// When a loaded band has both flags of a pair, the page flag wins because it is visited first:
// PageBefore and WithPrior both set leave PageBefore alone.
void BandPropertiesRules::exclude() {
    for (Check c : {PageBefore, PageAfter, WithPrior, WithNext})
        if (flags_[c]) flags_[kPartner[c]] = 0;
}

void BandPropertiesRules::setChecked(Check c, bool on) {
    if (!enabled(c)) return;
    flags_[c] = on ? 1 : 0;
    if (on) flags_[kPartner[c]] = 0;
}

// The band is written after the last check, so a refused save changes none of its fields. Blank
// texts are not evaluated. StayOpen means an evaluation was aborted; FixTrailingText tells the
// window to move the focus.
BandPropertiesRules::Outcome BandPropertiesRules::save(ReportBand& band, std::int32_t& modified) {
    if (!clipRight(expression).isEmpty()) {
        if (EvaluateExpression(255, expression).aborted) return Outcome::StayOpen;
    }
    // Lengths are counted without trailing blanks: 200 + 1 + 54 characters just fit, 200 + 1 + 55
    // are refused. An expression alone may use the full 255.
    if (!clipRight(trailing).isEmpty()) {
        if (EvaluateExpression(254, trailing).aborted) return Outcome::StayOpen;
        // Both share one field of 255 characters, with one separator.
        if (clipRight(expression).size() + 1 + clipRight(trailing).size() > 255) {
            message(QStringLiteral("The total length of two expressions exceed the limit of 255 "
                                   "bytes: \"") +
                        clipRight(expression) + QStringLiteral("\" and \"") + clipRight(trailing) +
                        QStringLiteral("\"."),
                    QStringLiteral("Warning"), Icon::Stop, Button::OK);
            return Outcome::FixTrailingText;
        }
    }
    band.BANDEXPRESSION = expression.left(255);
    band.TRAILINGTEXT = trailing.left(254);
    band.PAGEBEFORE = flags_[PageBefore];
    band.PAGEAFTER = flags_[PageAfter];
    band.WITHPRIOR = flags_[WithPrior];
    band.WITHNEXT = flags_[WithNext];
    modified = 1;
    return Outcome::Saved;
}

// ---- The windows --------------------------------------------------------------

namespace {

struct Text {
    const char* control;
    const char* english;
    const char* key;
};

// The form's own texts are passed on as the second wording beside the English one, so this has to
// run before anything else replaces them. Controls the form lacks are skipped.
void localise(Window& w, const QString& section, std::initializer_list<Text> texts,
              const char* englishCaption) {
    w.setCaption(LocalText(QString::fromUtf8(englishCaption), w.caption(),
                           QStringLiteral("Caption"), section));
    for (const Text& t : texts) {
        QWidget* c = w.control(QString::fromLatin1(t.control));
        if (!c) continue;
        const QString english = QString::fromUtf8(t.english), key = QString::fromLatin1(t.key);
        // The search buttons have their wording in the tooltip, so their caption is left alone.
        // The string_view makes this a comparison of characters, not of pointers.
        if (t.control == std::string_view("expressionSearch") ||
            t.control == std::string_view("trailingSearch"))
            c->setToolTip(LocalText(english, c->toolTip(), key, section));
        else
            w.setText(QString::fromLatin1(t.control),
                      LocalText(english, w.text(QString::fromLatin1(t.control)), key, section));
    }
}

// The names stand in the order of Check, as the index is cast to it. All four are refreshed
// because ticking one also changes whether its partner is enabled.
void showChecks(Window& w, const BandPropertiesRules& r) {
    static const char* names[4] = {"pageBefore", "pageAfter", "withPrior", "withNext"};
    for (int c = 0; c < 4; ++c) {
        const auto check = BandPropertiesRules::Check(c);
        w.setChecked(QString::fromLatin1(names[c]), r.checked(check));
        w.setEnabled(QString::fromLatin1(names[c]), r.enabled(check));
    }
}

// `target` must already hold what is in the control, since the control is overwritten with it
// afterwards. The cursor counts as being at the end of the text unless the control is a
// QPlainTextEdit that tells its position.
void search(Window& w, const NameSearchHook& hook, QString& target, const QString& control) {
    if (!hook) return;
    int cursor = int(target.size());
    if (auto* box = w.control<QPlainTextEdit>(control)) cursor = box->textCursor().position();
    hook(target, cursor);
    w.setText(control, target);
}

}  // namespace

// Returns 1 when the band was saved and 0 otherwise. A group break gets a smaller form with just
// the expression; its trailing text is not shown and goes back as it was loaded.
int BandPropertiesWindow(ReportBand& band, LevelQueue&, std::int32_t&, std::int32_t& modified,
                         const NameSearchHook& nameSearch) {
    BandPropertiesRules rules(band);
    const bool breakBand = rules.isBreak();
    const QString section = breakBand ? QStringLiteral("BreakPropertiesWindow")
                                      : QStringLiteral("GroupPropertiesWindow");
    Window w = breakBand ? Window(Ui::BreakProperties{}, QStringLiteral("BreakProperties"))
                         : Window(Ui::BandProperties{}, QStringLiteral("BandProperties"));
    w.setTopLevel(true);
    if (breakBand) {
        localise(w, section,
                 {{"expressionSearch", "Name search - F2", "GPWNameSearchTip"},
                  {"ok", "&Save", "GPWOkButton"},
                  {"cancel", "Cancel", "GPWCancelButton"}},
                 "Sort Expression");
    } else {
        localise(w, section,
                 {{"expressionPrompt",
                   "Print section, if expression evaluates TRUE:", "GPWExpressionPrompt"},
                  {"expressionSearch", "Name search - F2", "GPWNameSearchTip"},
                  {"pageOverflow", "Explicit Page Overflow", "GPWPageOverflow"},
                  {"pageBefore", "Before Band printing", "PageBefore"},
                  {"pageAfter", "After Band printing", "PageAfter"},
                  {"samePage", "Print this Band at the Same Page", "GPWAtTheSamePage"},
                  {"withPrior", "With Prior", "WithPrior"},
                  {"withNext", "With Next", "WithNext"},
                  {"trailingPrompt", "Print after this band the text field:", "TrailingText"},
                  {"trailingSearch", "Name search - F2", "GPWNameSearchTip"},
                  {"ok", "&Save", "GPWOkButton"},
                  {"cancel", "Cancel", "GPWCancelButton"}},
                 "Band properties");
        for (const char* c : {"pageOverflow", "trailingPrompt", "trailingText", "trailingSearch"})
            w.setEnabled(QString::fromLatin1(c), rules.enabled(BandPropertiesRules::NewSheetGroup));
        w.setEnabled(QStringLiteral("samePage"),
                     rules.enabled(BandPropertiesRules::SameSheetGroup));
        w.setText(QStringLiteral("trailingText"), rules.trailing);
        showChecks(w, rules);
    }
    w.setText(QStringLiteral("expression"), rules.expression);
    w.alert(Key::code(Qt::Key_F2), QStringLiteral("expression"));
    if (!breakBand) w.alert(Key::code(Qt::Key_F2), QStringLiteral("trailingText"));
    w.open();

    int result = 0;
    const auto take = [&] {
        rules.expression = w.text(QStringLiteral("expression")).left(255);
        if (!breakBand) rules.trailing = w.text(QStringLiteral("trailingText")).left(254);
    };
    for (const Event& e : w.events()) {
        if (e.is(Event::CloseRequest) || e.is(Event::Accepted, QStringLiteral("cancel"))) break;
        if (e.is(Event::AlertKey) || e.is(Event::Accepted, QStringLiteral("expressionSearch")) ||
            e.is(Event::Accepted, QStringLiteral("trailingSearch"))) {
            // Typed text is fetched first, or the search would work on the old text and overwrite
            // the new. F2 in a text box and the button beside it lead to the same search.
            take();
            const bool trailing = e.control == u"trailingText" || e.control == u"trailingSearch";
            if (trailing)
                search(w, nameSearch, rules.trailing, QStringLiteral("trailingText"));
            else
                search(w, nameSearch, rules.expression, QStringLiteral("expression"));
            continue;
        }
        static const struct {
            const char* name;
            BandPropertiesRules::Check check;
        } checks[] = {{"pageBefore", BandPropertiesRules::PageBefore},
                      {"pageAfter", BandPropertiesRules::PageAfter},
                      {"withPrior", BandPropertiesRules::WithPrior},
                      {"withNext", BandPropertiesRules::WithNext}};
        // Needed because a `continue` inside the inner loop would not reach the event loop.
        bool handled = false;
        for (const auto& c : checks)
            if (e.is(Event::Accepted, QString::fromLatin1(c.name))) {
                rules.setChecked(c.check, w.checked(QString::fromLatin1(c.name)));
                showChecks(w, rules);
                handled = true;
            }
        if (handled) continue;
        if (e.is(Event::Accepted, QStringLiteral("ok"))) {
            take();
            const auto outcome = rules.save(band, modified);
            // Any other outcome leaves the window open with the user's texts, so they can be
            // corrected and saved again.
            if (outcome == BandPropertiesRules::Outcome::Saved) {
                result = 1;
                break;
            }
            if (outcome == BandPropertiesRules::Outcome::FixTrailingText)
                w.setFocusTo(QStringLiteral("trailingText"));
        }
    }
    w.close();
    return result;
}

}  // namespace vesk
