/*
 * Shows the properties of one dictionary variable for editing and stores them when the user saves.
 * A VariableRules object holds the values: the entries are filled from it, read back into it
 * before an event is acted on, and checked and stored by its save(). The name search and the
 * picture wizard get pointers or references into the same object, and the entries are refreshed
 * from it afterwards. The selection in place is put back unless a save succeeded.
 */
#include <QComboBox>
#include <QPlainTextEdit>

#include "designer/name_insertion.h"
#include "designer/name_search.h"
#include "designer/picture_wizard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "reports/model/dictionary.h"
#include "reports/model/local_text.h"
#include "reports/model/window_texts.h"
#include "ui_VariableProperties.h"

namespace vesk {

namespace {

// The first column must match the control names in the form; "ok" and "cancel" are also the names
// the event loop tests.
constexpr WindowText kTexts[] = {
    {"namePrompt", "Assign name:", "UTWFieldNamePrompt", "Dictionary"},
    {"expressionBox", "Field/expression to total", "UTWFieldToTotalBox", "Dictionary"},
    {"picturePrompt", "&Picture:", "PicturePrompt", "ObjectPropertiesWindow"},
    {"typePrompt", "Total type:", "UTWTotalTypePrompt", "Dictionary"},
    {"momentPrompt", "Evaluate On:", "UTWEvaluateOnPrompt", "Dictionary"},
    {"ok", "&Save", "UTWOkButton", "Dictionary"},
    {"cancel", "&Cancel", "UTWCancelButton", "Dictionary"},
};

void localise(Window& w) {
    const QString dictionary = QStringLiteral("Dictionary");
    w.setCaption(LocalText(QStringLiteral("Properties"), w.caption(), QStringLiteral("UTWCaption"),
                           dictionary));
    LocaliseWindow(w, kTexts);
    // The two tool tips are set by hand, each only if the form has the button; a missing one is
    // passed over.
    if (QWidget* s = w.control(QStringLiteral("search")))
        s->setToolTip(LocalText(QStringLiteral("Name search - F2"), s->toolTip(),
                                QStringLiteral("UTWNameSearch"), dictionary));
    if (QWidget* m = w.control(QStringLiteral("wizard")))
        m->setToolTip(LocalText(QStringLiteral("Picture wizard"), m->toolTip(),
                                QStringLiteral("TOPWCallMaskWizardTip"),
                                QStringLiteral("ObjectPropertiesWindow")));
}

}  // namespace

int EditVariable(DictionaryPlace& place, VariableRules::Mode mode, std::int32_t& modified) {
    const int remembered = place.selected;
    VariableRules rules(place, mode);
    Window w(Ui::VariableProperties{}, QStringLiteral("VariableProperties"));
    w.setTopLevel(true);
    w.setFormKeys(QStringLiteral("cancel"));
    localise(w);
    auto* types = w.control<QComboBox>(QStringLiteral("type"));
    // Added in the order of the type numbers, 1 to 6, so the list order and the numbering must
    // change together.
    for (int t = 1; t <= 6; ++t) types->addItem(TotalTypeName(t));
    w.control<QComboBox>(QStringLiteral("moment"))->addItems(rules.moments());
    w.setText(QStringLiteral("name"), rules.name);
    w.setText(QStringLiteral("picture"), rules.picture);
    w.setText(QStringLiteral("expression"), rules.expression);
    w.setSelectedRow(QStringLiteral("type"), rules.type);
    w.setEnabled(QStringLiteral("type"), rules.typeEnabled());
    w.setSelectedRow(QStringLiteral("moment"), rules.moment);
    // The event loop takes an AlertKey event for the search without looking at the key, so
    // alerting a second key here would need a test there.
    w.alert(Key::code(Qt::Key_F2));
    w.open();

    const auto take = [&] {
        // The limits repeat those given to the helpers: 20 for the wizard's picture, 512 for the
        // search's expression. A name of 70 characters loses its last 6 here.
        rules.name = w.text(QStringLiteral("name")).left(64);
        rules.picture = w.text(QStringLiteral("picture")).left(20);
        rules.expression = w.text(QStringLiteral("expression")).left(512);
        rules.type = w.selectedRow(QStringLiteral("type"));
        rules.moment = w.selectedRow(QStringLiteral("moment"));
    };
    int result = 0;
    for (const Event& e : w.events()) {
        // Tested before take(), so leaving this way copies nothing from the entries and result
        // stays 0.
        if (e.is(Event::CloseRequest) || e.is(Event::Accepted, QStringLiteral("cancel"))) break;
        take();
        if (e.is(Event::AlertKey) || e.is(Event::Accepted, QStringLiteral("search"))) {
            // The nested search may not change the variables: it works on
            // rows that own nothing.
            LevelQueue borrowed = BorrowedDictionary(*place.dictionary);
            NameTarget target;
            // The search edits rules.expression in place, which is why take() has to run first:
            // text typed a moment ago would otherwise be missing from it.
            target.text = &rules.expression;
            target.size = 512;
            auto* box = w.control<QPlainTextEdit>(QStringLiteral("expression"));
            target.cursor = box->textCursor().selectionStart();
            target.selectionEnd = box->textCursor().selectionEnd();
            target.tip = box->toolTip();
            target.picture = &rules.picture;
            // Throwaway copies: the search gets its own change flag and selection, so the caller's
            // modified is touched by nothing but save().
            std::int32_t selection = remembered, unchanged = 0;
            if (NameSearch(borrowed, target, true, unchanged, selection)) {
                w.setText(QStringLiteral("expression"), rules.expression);
                QTextCursor c = box->textCursor();
                // The cursor is set after the text is replaced, and capped because Qt rejects a
                // position past the end: 30 in a text of 25 characters becomes 25. textCursor()
                // returns a copy, so the move takes effect only with setTextCursor().
                c.setPosition(qMin(target.cursor, int(rules.expression.size())));
                box->setTextCursor(c);
            }
            // Done whatever the search returned, since it also held a pointer to rules.picture.
            w.setText(QStringLiteral("picture"), rules.picture);
            place.selected = remembered;
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("wizard"))) {
            if (PictureWizard(20, rules.picture))
                w.setText(QStringLiteral("picture"), rules.picture);
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("ok"))) {
            QString why;
            switch (rules.save(place, modified, &why)) {
                case VariableRules::Outcome::Saved:
                    // This break leaves only the switch; the one after the switch ends the event
                    // loop. The other outcomes use continue, which goes on to the next event with
                    // the window open and the entries as typed.
                    result = 1;
                    break;
                case VariableRules::Outcome::NotALetter:
                    beep();
                    w.setFocusTo(QStringLiteral("name"));
                    continue;
                case VariableRules::Outcome::Refused:
                    message(why, w.caption(), Icon::Exclamation, Button::OK);
                    w.setFocusTo(QStringLiteral("name"));
                    continue;
            }
            break;
        }
    }
    w.close();
    if (result && rules.headingToOpen() > 0) {
        // headingToOpen() counts from 1 and the queue from 0, hence the minus one; 0 means there
        // is no heading to open. Dropping the sign turns a LEVEL of -1 into 1 and leaves a
        // positive one as it is.
        LevelEntry& heading = (*place.dictionary)[rules.headingToOpen() - 1];
        heading.LEVEL = std::abs(heading.LEVEL);
    }
    if (!result) place.selected = remembered;
    return result;
}

}  // namespace vesk
