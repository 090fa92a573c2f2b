/*
 * Leads the user through numbered pages on which a display picture is put together, and writes the
 * result to the caller's string. A rules object holds the choices and the current page, while the
 * window functions copy between it and the controls. Unless an event closes the window, take()
 * first reads the controls into the choices; then the event is handled, and where that can affect
 * other controls show() writes the choices back. The choices outlive the window in a static
 * object, from which the next wizard starts.
 */
#include "designer/picture_wizard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "reports/model/local_text.h"
#include "reports/model/window_texts.h"
#include "ui_PictureWizard.h"

namespace vesk {

namespace {

// The choices the last wizard closed with; each new wizard starts from them.
PictureChoices& lastChoices() {
    // Created on the first call and shared by all wizards of the running program: the constructor
    // copies it and keep() overwrites it.
    static PictureChoices choices;
    return choices;
}

// The first page of each kind, and the last one.
int firstPage(int kind) {
    switch (kind) {
        case PictureChoices::Numeric:
            return 2;
        case PictureChoices::Scientific:
            return 9;
        case PictureChoices::Date:
            return 13;
        case PictureChoices::Time:
            return 17;
        case PictureChoices::Pattern:
            return 21;
        case PictureChoices::String:
            return 23;
    }
    return 1;
}

// Going on from one of these would run into the pages of another kind, for instance from 8 to 9.
bool lastPage(int page) {
    return page == 8 || page == 12 || page == 16 || page == 20 || page == 22 || page == 23;
}

}  // namespace

// An empty picture resets just the kind; the settings on the other pages still come from the last
// wizard.
PictureWizardRules::PictureWizardRules(const QString& picture) : c_(lastChoices()) {
    if (clipRight(picture).isEmpty()) {
        c_.kind = PictureChoices::None;
        return;
    }
    // The reading fills a copy, so `c_` is either replaced as a whole or keeps its settings apart
    // from the kind.
    PictureChoices read = c_;
    if (ParsePicture(picture, read)) {
        c_ = read;
    } else {
        // What a failed reading half changed is not kept.
        parsed_ = false;
        c_.kind = PictureChoices::None;
    }
}

bool PictureWizardRules::backEnabled() const {
    return page_ != 1;
}

bool PictureWizardRules::nextEnabled() const {
    // Without a kind there is no run of pages to enter.
    if (page_ == 1) return c_.kind != PictureChoices::None;
    return !lastPage(page_);
}

// Page 11 is visited only with decimal separator 1, the period. With the comma the scientific run
// is 9, 10, 12, and the grouping is the one setScientificDecimalSeparator() has set.
void PictureWizardRules::next() {
    if (!nextEnabled()) return;
    if (page_ == 1)
        page_ = firstPage(c_.kind);
    else if (page_ == 10)
        page_ = c_.scientificDecimalSeparator == 1 ? 11 : 12;
    else
        ++page_;
}

// Retraces next(), so page 12 needs the same test on the separator to find out whether 11 was
// visited. The listed first pages go back to 1; page 2 is not among them because one less than 2
// is 1 anyway.
void PictureWizardRules::back() {
    if (!backEnabled()) return;
    if (page_ == 9 || page_ == 13 || page_ == 17 || page_ == 21 || page_ == 23)
        page_ = 1;
    else if (page_ == 12)
        page_ = c_.scientificDecimalSeparator == 1 ? 11 : 10;
    else
        --page_;
}

// A number outside the range is ignored and the old kind stays.
void PictureWizardRules::setKind(int kind) {
    if (kind >= PictureChoices::None && kind <= PictureChoices::String) c_.kind = quint8(kind);
}

// Seven places of the total are not available for leading digits: a total of 15 allows 8, and a
// total of 7 or less allows none.
int PictureWizardRules::scientificLeadingMaximum() const {
    return qMax(0, int(c_.scientificTotal) - 7);
}

// The upper bound of 255 is what a quint8 can hold. A smaller total pulls the leading digits down
// with it: when the total ends at 12 and there were 8 leading digits, 12 - 8 is below 7 and they
// become 5.
void PictureWizardRules::setScientificTotal(int total) {
    c_.scientificTotal = quint8(qBound(scientificTotalMinimum(), total, 255));
    if (c_.scientificTotal - c_.scientificLeading < 7)
        c_.scientificLeading = quint8(scientificLeadingMaximum());
}

// Bounded by the total in force, so a new total has to be set before this.
void PictureWizardRules::setScientificLeading(int leading) {
    c_.scientificLeading = quint8(qBound(0, leading, scientificLeadingMaximum()));
}

// The grouping changes along with the separator so that the two never get the same sign here: a
// period goes with comma grouping, a comma with period grouping. Anything but 2 counts as 1.
void PictureWizardRules::setScientificDecimalSeparator(int separator) {
    c_.scientificDecimalSeparator = separator == 2 ? 2 : 1;
    c_.scientificGrouping = separator == 2 ? 2 : 1;
}

// The sample is built from the current choices, so the caption has to be set again after they
// change.
QString PictureWizardRules::caption(const QString& title) const {
    return title + QStringLiteral("  ") + PictureSample(c_);
}

void PictureWizardRules::keep() const {
    lastChoices() = c_;
}

// ---- The window -------------------------------------------------------------

namespace {

const QString kSection = QStringLiteral("MaskWizard");

// Control name, English text and key within the section. The digit that ends a radio button's name
// is the value of its choice, as radio() and setRadio() count on it: grouping3 stands for 3.
constexpr WindowText kTexts[] = {
    {"typePrompt", "Select picture type", "Type:Prompt"},
    {"kind1", "None", "Type:Radio1"},
    {"kind2", "Numeric", "Type:Radio2"},
    {"kind3", "Scientific", "Type:Radio3"},
    {"kind4", "Date", "Type:Radio4"},
    {"kind5", "Time", "Type:Radio5"},
    {"kind6", "Pattern", "Type:Radio6"},
    {"kind7", "String", "Type:Radio7"},
    {"numericSizePrompt1", "Max. number of digits,", "Numeric_Size:Prompt1"},
    {"numericSizePrompt2", "plus any formatting symbols:", "Numeric_Size:Prompt2"},
    {"numericDecimalsPrompt", "Number of decimal digits:", "Numeric_DecimalDigits:Prompt"},
    {"minusPrompt", "Sign \"minus\" for negative values", "Numeric_NegativeSign:Prompt"},
    {"minus1", "Leading", "Numeric_NegativeSign:Radio1"},
    {"minus2", "Trailing", "Numeric_NegativeSign:Radio2"},
    {"minus3", "Brackets", "Numeric_NegativeSign:Radio3"},
    {"minus4", "None", "Numeric_NegativeSign:Radio4"},
    {"groupingPrompt", "Grouping symbol", "Numeric_Grouping:Prompt"},
    {"grouping1", "Comma", "Numeric_Grouping:Radio1"},
    {"grouping2", "Period", "Numeric_Grouping:Radio2"},
    {"grouping3", "Hyphen", "Numeric_Grouping:Radio3"},
    {"grouping4", "Space", "Numeric_Grouping:Radio4"},
    {"decimalPrompt", "Decimal separator", "Numeric_DecimalSeparator:Prompt"},
    {"decimal1", "Period", "Numeric_DecimalSeparator:Radio1"},
    {"decimal2", "Comma", "Numeric_DecimalSeparator:Radio2"},
    {"leadingPrompt", "Leading zeroes", "Numeric_LeadingCharacter:Prompt"},
    {"leading1", "Clip", "Numeric_LeadingCharacter:Radio1"},
    {"leading2", "(0) Zero", "Numeric_LeadingCharacter:Radio2"},
    {"leading3", "( ) Space", "Numeric_LeadingCharacter:Radio3"},
    {"leading4", "(*) Asterisk", "Numeric_LeadingCharacter:Radio4"},
    {"currencySymbolPrompt", "Currency symbol:", "Numeric_Symbol:Prompt"},
    {"currency1", "None", "Numeric_Currency:Radio1"},
    {"currency2", "Leading", "Numeric_Currency:Radio2"},
    {"currency3", "Trailing", "Numeric_Currency:Radio3"},
    {"numericBlank", "Display nothing when the value is zero.", "Numeric_BlankWhenZero:Check"},
    {"sciTotalPrompt1", "Total number of digits", "Scientific_NumberOfCharacters:Prompt1"},
    {"sciTotalPrompt2", "plus any formatting symbols:", "Scientific_NumberOfCharacters:Prompt2"},
    {"sciLeadingPrompt", "Number of leading digits:", "Scientific_LeadingDigits:Prompt"},
    {"sciDecimalPrompt", "Decimal separator", "Scientific_DecimalSeparator:Prompt"},
    {"sciDecimal1", "Period", "Scientific_DecimalSeparator:Radio1"},
    {"sciDecimal2", "Comma", "Scientific_DecimalSeparator:Radio2"},
    {"sciGroupingPrompt", "Grouping separator", "Scientific_Separator:Prompt"},
    {"sciGrouping1", "Comma", "Scientific_Separator:Radio1"},
    {"sciGrouping2", "Period", "Scientific_Separator:Radio2"},
    {"sciGrouping3", "Space", "Scientific_Separator:Radio3"},
    {"sciBlank", "Display nothing when the value is zero.", "Scientific_BlankWhenZero:Check"},
    {"dateFormatPrompt", "Select Date format", "Date_Format:Prompt"},
    {"dateSeparatorPrompt", "Separator", "Date_Separator:Prompt"},
    {"dateSeparator1", "(/) Standard", "Date_Separator:Radio1"},
    {"dateSeparator2", "(.) Period", "Date_Separator:Radio2"},
    {"dateSeparator3", "(-) Dash", "Date_Separator:Radio3"},
    {"dateSeparator4", "( ) Space", "Date_Separator:Radio4"},
    {"dateSeparator5", "(,) Comma", "Date_Separator:Radio5"},
    {"dateLeadingPrompt", "Leading zeroes", "Date_LeadingCharacter:Prompt"},
    {"dateLeading1", "(0) Zero", "Date_LeadingCharacter:Radio1"},
    {"dateLeading2", "Blank", "Date_LeadingCharacter:Radio2"},
    {"dateBlank", "Display nothing when the value is zero.", "Date_BlankWhenZero:Check"},
    {"timeFormatPrompt", "Select Time format", "Time_Format:Prompt"},
    {"timeSeparatorPrompt", "Separator", "Time_Separator:Prompt"},
    {"timeSeparator1", "(:) Standard", "Time_Separator:Radio1"},
    {"timeSeparator2", "(.) Period", "Time_Separator:Radio2"},
    {"timeSeparator3", "(-) Dash", "Time_Separator:Radio3"},
    {"timeSeparator4", "( ) Space", "Time_Separator:Radio4"},
    {"timeSeparator5", "(,) Comma", "Time_Separator:Radio5"},
    {"timeLeadingPrompt", "Leading zeroes", "Time_LeadingCharacter:Prompt"},
    {"timeLeading1", "(0) Zero", "Time_LeadingCharacter:Radio1"},
    {"timeLeading2", "Blank", "Time_LeadingCharacter:Radio2"},
    {"timeBlank", "Display nothing when the value is zero.", "Time_BlankWhenZero:Check"},
    {"patternPrompt", "Pattern for formatting integer value", "Pattern_Picture:Prompt1"},
    {"legendPrompt", "Legend:", "Pattern_Picture:Prompt2"},
    {"legendZero", "<  - integer, blank if zero", "Pattern_Picture:Prompt3"},
    {"legendDigit", "#  - integer", "Pattern_Picture:Prompt4"},
    {"legendConst", "const  - any displayable char except < and #", "Pattern_Picture:Prompt5"},
    {"patternBlank", "Display nothing when the value is zero.", "Pattern_BlankWhenZero:Check"},
    {"stringLengthPrompt", "Maximum length of the string:", "String_Length:Prompt"},
    {"back", "< &Back", "PrevButton"},
    {"next", "&Next >", "NextButton"},
    {"finish", "&Ok", "OkButton"},
    {"cancel", "Cancel", "CancelButton"},
};

// Russian first, English second. The position counted from 1 is the value of dateFormat and the
// number in the text's key, so moving a line changes what a given dateFormat means. The spaces
// line up the samples in the list.
const char* const kDateFormats[18][2] = {
    {"мм/дд/гг            10/31/59", "mm/dd/yy            10/31/59"},
    {"мм/дд/гггг          10/31/1959", "mm/dd/yyyy          10/31/1959"},
    {"ммм дд, гггг        ОКТ 31,1959", "mmm dd, yyyy        OCT 31,1959"},
    {"ммммммммм дд, гггг  Октябрь 31, 1959", "mmmmmmmmm dd, yyyy  October 31, 1959"},
    {"дд/мм/гг            31/10/59", "dd/mm/yy            31/10/59"},
    {"дд/мм/гггг          31/10/1959", "dd/mm/yyyy          31/10/1959"},
    {"дд ммм гг           31 ОКТ 59", "dd mmm yy           31 OCT 59"},
    {"дд ммм гггг         31 ОКТ 1959", "dd mmm yyyy         31 OCT 1959"},
    {"гг/мм/дд            59/10/31", "yy/mm/dd            59/10/31"},
    {"гггг/мм/дд          1959/10/31", "yyyy/mm/dd          1959/10/31"},
    {"ггммдд              591031", "yymmdd              591031"},
    {"ггггммдд            19591031", "yyyymmdd            19591031"},
    {"мм/гг               10/59", "mm/yy               10/59"},
    {"мм/гггг             10/1959", "mm/yyyy             10/1959"},
    {"гг/мм               59/10", "yy/mm               59/10"},
    {"гггг/мм             1959/10", "yyyy/mm             1959/10"},
    {"Короткая дата настроек Windows", "Windows setting for Short Date"},
    {"Длинная дата настроек Windows", "Windows setting for Long Date"},
};

// Built like the dates, with the position from 1 as the value of timeFormat.
const char* const kTimeFormats[8][2] = {
    {"чч:мм         17:30", "hh:mm         17:30"},
    {"ччмм          1730", "hhmm          1730"},
    {"чч:ммXM       5:30вч", "hh:mmXM       5:30PM"},
    {"чч:мм:сс      17:30:00", "hh:mm:ss      17:30:00"},
    {"ччммсс        173000", "hhmmss        173000"},
    {"чч:мм:ссXM    5:30:00вч", "hh:mm:ssXM    5:30:00PM"},
    {"Короткое время настроек Windows", "Windows setting for Short Time"},
    {"Длинное время настроек Windows", "Windows setting for Long Time"},
};

// Gives the name of one control in a numbered group: "kind" and 3 make kind3.
QString n(const char* prefix, int i) {
    return QString::fromLatin1(prefix) + QString::number(i);
}

// A radio group's choice: 1 for the first, 0 when none is on.
int radio(Window& w, const char* prefix, int count) {
    for (int i = 1; i <= count; ++i)
        if (w.checked(n(prefix, i))) return i;
    return 0;
}

// A choice outside 1 to `count` matches no button, so each of them is set to off.
void setRadio(Window& w, const char* prefix, int count, int choice) {
    for (int i = 1; i <= count; ++i) w.setChecked(n(prefix, i), i == choice);
}

void setSpin(Window& w, const char* name, int minimum, int maximum, int value) {
    if (auto* s = w.control<QSpinBox>(QString::fromLatin1(name))) {
        // The range goes first, because QSpinBox holds a value to the range in force: under the
        // old range a larger new value would be cut.
        s->setRange(minimum, maximum);
        s->setValue(value);
    }
}

int spin(Window& w, const char* name) {
    auto* s = w.control<QSpinBox>(QString::fromLatin1(name));
    // Without such a control the result is 0, in keeping with setSpin(), which then does nothing.
    return s ? s->value() : 0;
}

// Writes the choices of all pages, not just the visible one, so a single call is enough after a
// change that reaches several controls.
void show(Window& w, const PictureWizardRules& r) {
    const PictureChoices& c = r.choices();
    setRadio(w, "kind", 7, c.kind);
    setSpin(w, "numericSize", 1, 255, c.numericSize);
    setSpin(w, "numericDecimals", 0, 255, c.numericDecimals);
    setRadio(w, "minus", 4, c.minusSign);
    setRadio(w, "grouping", 4, c.grouping);
    setRadio(w, "decimal", 2, c.decimalSeparator);
    setRadio(w, "leading", 4, c.leadingZeros);
    w.setText(QStringLiteral("currencySymbol"), c.currencySymbol);
    setRadio(w, "currency", 3, c.currencyPosition);
    w.setChecked(QStringLiteral("numericBlank"), c.numericBlankWhenZero);
    // The limits come from the rules. The maximum for the leading digits follows the total, so
    // this has to run again when the total changes.
    setSpin(w, "sciTotal", r.scientificTotalMinimum(), 255, c.scientificTotal);
    setSpin(w, "sciLeading", 0, r.scientificLeadingMaximum(), c.scientificLeading);
    setRadio(w, "sciDecimal", 2, c.scientificDecimalSeparator);
    setRadio(w, "sciGrouping", 3, c.scientificGrouping);
    w.setChecked(QStringLiteral("sciBlank"), c.scientificBlankWhenZero);
    w.setSelectedRow(QStringLiteral("dateFormat"), c.dateFormat);
    setRadio(w, "dateSeparator", 5, c.dateSeparator);
    setRadio(w, "dateLeading", 2, c.dateLeadingZeros);
    w.setChecked(QStringLiteral("dateBlank"), c.dateBlankWhenZero);
    w.setSelectedRow(QStringLiteral("timeFormat"), c.timeFormat);
    setRadio(w, "timeSeparator", 5, c.timeSeparator);
    setRadio(w, "timeLeading", 2, c.timeLeadingZeros);
    w.setChecked(QStringLiteral("timeBlank"), c.timeBlankWhenZero);
    w.setText(QStringLiteral("pattern"), c.pattern);
    w.setChecked(QStringLiteral("patternBlank"), c.patternBlankWhenZero);
    setSpin(w, "stringLength", 1, 255, c.stringLength);
}

// Reads what the user set into the choices.
void take(Window& w, PictureWizardRules& r) {
    PictureChoices& c = r.choices();
    // With no button on, radio() gives 0, which is no choice, and the earlier value stays.
    auto pick = [&](const char* prefix, int count, quint8& into) {
        if (const int i = radio(w, prefix, count)) into = quint8(i);
    };
    pick("kind", 7, c.kind);
    // show() gives the spin boxes a maximum of 255, so the cast to quint8 cuts nothing off.
    c.numericSize = quint8(spin(w, "numericSize"));
    c.numericDecimals = quint8(spin(w, "numericDecimals"));
    pick("minus", 4, c.minusSign);
    pick("grouping", 4, c.grouping);
    pick("decimal", 2, c.decimalSeparator);
    pick("leading", 4, c.leadingZeros);
    // The cuts to 11 here and to 128 for the pattern match the maximum lengths that
    // PictureWizard() sets on the line edits; a change has to be made in both places.
    c.currencySymbol = w.text(QStringLiteral("currencySymbol")).left(11);
    pick("currency", 3, c.currencyPosition);
    c.numericBlankWhenZero = w.checked(QStringLiteral("numericBlank"));
    // The total goes before the leading digits, which are bounded by it. In the other order, 8
    // leading digits entered with a new total of 15 would be cut to 5 by an old total of 12. The
    // decimal separator is not read here: the event loop hands it to its setter, which changes the
    // grouping too.
    r.setScientificTotal(spin(w, "sciTotal"));
    r.setScientificLeading(spin(w, "sciLeading"));
    pick("sciGrouping", 3, c.scientificGrouping);
    c.scientificBlankWhenZero = w.checked(QStringLiteral("sciBlank"));
    // Row 0 means that nothing is selected in the list; the earlier format then stays.
    if (const int d = w.selectedRow(QStringLiteral("dateFormat"))) c.dateFormat = quint8(d);
    pick("dateSeparator", 5, c.dateSeparator);
    pick("dateLeading", 2, c.dateLeadingZeros);
    c.dateBlankWhenZero = w.checked(QStringLiteral("dateBlank"));
    if (const int t = w.selectedRow(QStringLiteral("timeFormat"))) c.timeFormat = quint8(t);
    pick("timeSeparator", 5, c.timeSeparator);
    pick("timeLeading", 2, c.timeLeadingZeros);
    c.timeBlankWhenZero = w.checked(QStringLiteral("timeBlank"));
    c.pattern = w.text(QStringLiteral("pattern")).left(128);
    c.patternBlankWhenZero = w.checked(QStringLiteral("patternBlank"));
    c.stringLength = quint8(spin(w, "stringLength"));
}

void showPage(Window& w, const PictureWizardRules& r) {
    // The rows of the sheet count from 1, as the pages do, so the page number is used directly.
    w.setSelectedRow(QStringLiteral("sheet"), r.page());
    w.setEnabled(QStringLiteral("back"), r.backEnabled());
    w.setEnabled(QStringLiteral("next"), r.nextEnabled());
}

// `title` receives the caption without a sample. The caller keeps it, because caption() needs the
// bare title each time it appends a new sample.
void localise(Window& w, QString& title) {
    title = LocalText(QStringLiteral("Picture"), w.caption(), QStringLiteral("Caption"), kSection);
    LocaliseWindow(w, kTexts, kSection);
    // Does the same for both lists. The number goes into the key by way of `keyFormat`: the first
    // date has the key DateFormat01, the first time TimeFormat1.
    auto fill = [&](const char* control, auto& formats, const char* keyFormat) {
        auto* list = w.control<QComboBox>(QString::fromLatin1(control));
        if (!list) return;
        list->clear();
        int i = 0;
        for (const auto& f : formats) {
            ++i;
            // LocalText takes the English text first, while the tables hold it second.
            list->addItem(LocalText(QString::fromUtf8(f[1]), QString::fromUtf8(f[0]),
                                    QString::asprintf(keyFormat, i), kSection));
        }
    };
    fill("dateFormat", kDateFormats, "DateFormat%02d");
    fill("timeFormat", kTimeFormats, "TimeFormat%d");
}

}  // namespace

// Returns 1 when the picture differs from the one passed in, trailing blanks aside, so confirming
// an unchanged picture gives 0 just as cancelling does. A `size` of 0 or less sets no limit on the
// length.
int PictureWizard(int size, QString& picture) {
    const QString original = clipRight(picture);
    PictureWizardRules rules(picture);
    // A picture that could not be read gives a beep, and the wizard starts with the kind None. The
    // caller's string keeps it until another one is confirmed.
    if (!rules.parsed()) beep();

    Window w(Ui::PictureWizard{}, QStringLiteral("PictureWizard"));
    w.setTopLevel(true);
    w.setFormKeys(QStringLiteral("cancel"));
    if (auto* pattern = w.control<QLineEdit>(QStringLiteral("pattern"))) pattern->setMaxLength(128);
    if (auto* symbol = w.control<QLineEdit>(QStringLiteral("currencySymbol")))
        symbol->setMaxLength(11);
    // The user moves between pages with the buttons only.
    w.control<QTabWidget>(QStringLiteral("sheet"))->tabBar()->hide();
    QString title;
    localise(w, title);
    // Has to follow localise(), which clears and refills the format lists: a row selected before
    // that would be lost.
    show(w, rules);
    showPage(w, rules);
    w.setCaption(rules.caption(title));
    w.open();

    for (const Event& e : w.events()) {
        // Leaves before take(), so what the controls hold at this moment is not read. Choices
        // taken on earlier events are still kept after the loop, even on Cancel.
        if (e.is(Event::CloseRequest) || e.is(Event::Accepted, QStringLiteral("cancel"))) break;
        take(w, rules);
        if (e.is(Event::Accepted, QStringLiteral("next"))) {
            rules.next();
            showPage(w, rules);
        } else if (e.is(Event::Accepted, QStringLiteral("back"))) {
            rules.back();
            showPage(w, rules);
        } else if (e.is(Event::NewSelection, QStringLiteral("sheet"))) {
            // Puts the sheet back on the page the rules hold if something else has switched it;
            // after next() and back() the two agree already.
            showPage(w, rules);
        } else if (e.kind == Event::Accepted && e.control.startsWith(u"kind")) {
            // The page stays, but Next has to be switched, as it depends on whether the kind is
            // None.
            showPage(w, rules);
        } else if (e.kind == Event::Accepted && e.control.startsWith(u"sciDecimal")) {
            // The last character of the control name is the choice, so sciDecimal2 gives 2. take()
            // has just stored the grouping still shown; the setter replaces it, and show() brings
            // the new one to the window.
            rules.setScientificDecimalSeparator(e.control.back().digitValue());
            show(w, rules);
        } else if (e.is(Event::Accepted, QStringLiteral("sciTotal")) ||
                   e.is(Event::Accepted, QStringLiteral("sciLeading"))) {
            // take() has already bounded both numbers; this puts the results and the new limits
            // into the spin boxes.
            show(w, rules);
        } else if (e.is(Event::Accepted, QStringLiteral("finish"))) {
            const QString built = rules.picture();
            // The caller's string is still untouched here, so the user can go back and choose a
            // shorter picture, or cancel.
            if (size > 0 && built.size() > size) {
                // Cutting it would leave another picture than the one shown.
                message(
                    QStringLiteral("Маска \"%1\" длиннее поля (%2 символов).").arg(built).arg(size),
                    title, Icon::Exclamation, Button::OK);
                continue;
            }
            picture = built;
            break;
        }
        // Keeps the sample in step with the choices. An event that ends the loop, or a picture
        // refused for its length, does not get here.
        w.setCaption(rules.caption(title));
    }
    rules.keep();
    w.close();
    return clipRight(picture) != original ? 1 : 0;
}

}  // namespace vesk
