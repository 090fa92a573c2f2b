/*
 * Runs the form on which one frame's contents, margins, borders, colours and font are edited. The
 * controls are filled from the frame once, then an event loop copies them back into it before
 * handling each event, so handlers work on current values. What depends on the image, split and
 * fill flags goes through FramePropertiesRules, after which UpdateFrameControls shows the outcome.
 * Because the loop writes straight into its frame, cancelling undoes nothing by itself;
 * EditFrameProperties provides the copy that makes it harmless.
 */
#include "designer/frame_properties.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "designer/name_search.h"
#include "designer/picture_wizard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "reports/model/local_text.h"
#include "reports/model/window_texts.h"
#include "ui_FrameProperties.h"

namespace vesk {

namespace {

const QString kSection = QStringLiteral("ObjectPropertiesWindow");

QString text(const char* english, const QString& russian, const char* key) {
    return LocalText(QString::fromUtf8(english), russian, QString::fromLatin1(key), kSection);
}

// An entry starts with the control's name as the code below uses it, such as imageFrame or ok, so
// renaming a control means changing both places.
constexpr WindowText kTexts[] = {
    {"contentsGroup", "&Contents", "ContentsGroupBox"},
    {"imageFrame", "Contents - image file name", "SELF_ImageFrame"},
    {"picturePrompt", "&Picture:", "PicturePrompt"},
    {"appearanceGroup", "&Appearance", "TextLinesGroupBox"},
    {"splitEnable", "Split Enable", "SELF_SplitEnable"},
    {"alignHPrompt", "&Align Horizontal:", "AlignHorizontal"},
    {"alignVPrompt", "&Align Vertical:", "AlignVertical"},
    {"offsetGroup", "Margins (step=0.5mm)", "OffsetGroupBox"},
    {"offsetLeftPrompt", "Left:", "OffsetLeftPrompt"},
    {"offsetRightPrompt", "Right:", "OffsetRightPrompt"},
    {"offsetTopPrompt", "Top:", "OffsetTopPrompt"},
    {"offsetBottomPrompt", "Bottom:", "OffsetBottomPrompt"},
    {"offsetBetweenPrompt", "Between:", "OffsetBetweenPrompt"},
    {"borderGroup", "&Border", "BorderGroupBox"},
    {"borderColour", "&Color", "TOPWBorderColorButton"},
    {"leftBorder", "Left", "LeftBorder"},
    {"rightBorder", "Right", "RightBorder"},
    {"topBorder", "Top", "TopBorder"},
    {"bottomBorder", "Bottom", "BottomBorder"},
    {"lineWidthPrompt", "Width:", "LineWidthPrompt"},
    {"font", "&Font", "TOPWFontButton"},
    {"fill", "&Fill Enable", "TOPWFillColorFlag"},
    {"ok", "&Save", "TOPWOkButton"},
    {"cancel", "Cancel", "TOPWCancelButton"},
};

// The form's own caption and tooltips serve as the Russian wording, so they are read before being
// replaced. A second call would pass the already localised text as Russian.
void localise(Window& w) {
    w.setCaption(text("Frame properties", w.caption(), "Caption"));
    LocaliseWindow(w, kTexts, kSection);
    QWidget* search = w.control(QStringLiteral("search"));
    search->setToolTip(text("Name search - F2", search->toolTip(), "TOPWNameSearchTip"));
    QWidget* wizard = w.control(QStringLiteral("wizard"));
    wizard->setToolTip(text("Picture wizard", wizard->toolTip(), "TOPWCallMaskWizardTip"));
}

// The order is shared with the offsets array in FramePropertiesWindow and with the arguments of
// setMargins; a change in one place alone would swap margins.
const char* const kOffsets[5] = {"offsetLeft", "offsetRight", "offsetTop", "offsetBottom",
                                 "offsetBetween"};
const char* const kBorders[4] = {"leftBorder", "rightBorder", "topBorder", "bottomBorder"};

// Points into `f` itself, so the same call serves for reading and writing a side. `i` must be 0 to
// 3, in the order of kBorders.
std::uint8_t* border(ReportFrame& f, int i) {
    std::uint8_t* sides[4] = {&f.LEFTBORDER, &f.RIGHTBORDER, &f.TOPBORDER, &f.BOTTOMBORDER};
    return sides[i];
}

void setList(Window& w, const QString& name, const QStringList& choices, int row) {
    auto* list = w.control<QComboBox>(name);
    // Refilling would otherwise emit the list's change signals as if the user had chosen
    // something.
    QSignalBlocker block(list);
    list->clear();
    list->addItems(choices);
    // Rows count from 1 and Qt's indexes from 0: row 1 selects index 0, and row 0 would select
    // nothing.
    list->setCurrentIndex(row - 1);
}

// Enables what the image flag allows and offers the vertical choices that
// the line splitting allows.
void UpdateFrameControls(Window& w, FramePropertiesRules& r) {
    // Call this after each change of the image, split or fill flag: one flag can alter what the
    // others allow, and the controls are set from the rules, not from what the user clicked.
    const ReportFrame& f = r.frame();
    for (const char* c : {"picturePrompt", "picture", "wizard"})
        w.setEnabled(QString::fromLatin1(c), r.pictureEnabled());
    w.setEnabled(QStringLiteral("splitEnable"), r.splitEnabled());
    w.setChecked(QStringLiteral("imageFrame"), f.IMAGEFRAME);
    w.setChecked(QStringLiteral("splitEnable"), f.SPLITENABLE);
    setList(w, QStringLiteral("alignV"), r.verticalChoices(), r.verticalRow());
    w.setChecked(QStringLiteral("fill"), r.fillEnabled());
    w.setEnabled(QStringLiteral("fillColour"), r.fillEnabled());
}

// Copies the plain fields and lists. The image, split and fill ticks, the colours and the font are
// left out, since their own events store them.
void take(Window& w, FramePropertiesRules& r) {
    ReportFrame& f = r.frame();
    // The limits match those given to the helpers: 255 for the name search's target, 20 for the
    // picture wizard.
    f.CONTENTS = w.text(QStringLiteral("contents")).left(255);
    f.PICTURE = w.text(QStringLiteral("picture")).left(20);
    int offsets[5];
    for (int i = 0; i < 5; ++i)
        offsets[i] = w.control<QSpinBox>(QString::fromLatin1(kOffsets[i]))->value();
    r.setMargins(offsets[0], offsets[1], offsets[2], offsets[3], offsets[4]);
    for (int i = 0; i < 4; ++i) *border(f, i) = w.checked(QString::fromLatin1(kBorders[i]));
    r.setLineWidth(w.text(QStringLiteral("lineWidth")));
    r.setHorizontalRow(w.selectedRow(QStringLiteral("alignH")));
    r.setVerticalRow(w.selectedRow(QStringLiteral("alignV")));
}

}  // namespace

int FramePropertiesWindow(ReportFrame& frame, LevelQueue& dictionary, std::int32_t& selection,
                          std::int32_t& modified) {
    Window w(Ui::FrameProperties{}, QStringLiteral("FrameProperties"));
    w.setTopLevel(true);
    w.setFormKeys(QStringLiteral("cancel"));
    localise(w);
    FramePropertiesRules rules(
        frame,
        text("Left|Center|Right|Both", QStringLiteral("Влево|По центру|Вправо|По краям"),
             "AlignmentH_Choises"),
        text("Top|Middle|Bottom|Spread", QStringLiteral("Вверху|Посередине|Внизу|Равномерно"),
             "AlignmentV_Choises"));
    w.setText(QStringLiteral("contents"), frame.CONTENTS);
    w.setText(QStringLiteral("picture"), frame.PICTURE);
    setList(w, QStringLiteral("alignH"), rules.horizontalChoices(), rules.horizontalRow());
    const std::int16_t offsets[5] = {frame.OFFSETLEFT, frame.OFFSETRIGHT, frame.OFFSETTOP,
                                     frame.OFFSETBOTTOM, frame.OFFSETBETWEEN};
    for (int i = 0; i < 5; ++i) {
        auto* spin = w.control<QSpinBox>(QString::fromLatin1(kOffsets[i]));
        // The range comes first because a spin box starts with 0 to 99: a margin of 150 set before
        // it would be cut to 99.
        spin->setRange(0, 999);
        spin->setValue(offsets[i]);
    }
    for (int i = 0; i < 4; ++i) w.setChecked(QString::fromLatin1(kBorders[i]), *border(frame, i));
    auto* width = w.control<QLineEdit>(QStringLiteral("lineWidth"));
    // Accepts one digit or an empty field. The line edit is the validator's parent and deletes it.
    width->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), width));
    w.setText(QStringLiteral("lineWidth"), frame.LINEWIDTH);
    UpdateFrameControls(w, rules);
    // The only key alerted here, so the loop takes an AlertKey event as the search without looking
    // at its key.
    w.alert(Key::code(Qt::Key_F2));
    w.open();

    int result = 0;
    for (const Event& e : w.events()) {
        // Leaves before take, so the result stays 0, though earlier events may already have
        // changed `frame`.
        if (e.is(Event::CloseRequest) || e.is(Event::Accepted, QStringLiteral("cancel"))) break;
        // Must precede the handlers, while the rules still match the lists on screen. When
        // splitting is unticked with row 4 selected, that row is stored against the four old
        // choices; only then does setSplit drop the fourth and the list shrink to three.
        take(w, rules);
        const QString& c = e.control;
        if (e.is(Event::AlertKey) || e.is(Event::Accepted, QStringLiteral("search"))) {
            auto* box = w.control<QPlainTextEdit>(QStringLiteral("contents"));
            NameTarget target;
            // The search works on the frame's own strings, not on the controls, which is why both
            // are written back to the form afterwards.
            target.text = &frame.CONTENTS;
            target.size = 255;
            target.cursor = box->textCursor().selectionStart();
            target.selectionEnd = box->textCursor().selectionEnd();
            target.tip = box->toolTip();
            target.image = frame.IMAGEFRAME;
            target.picture = &frame.PICTURE;
            target.formula = true;
            if (NameSearch(dictionary, target, false, modified, selection)) {
                w.setText(QStringLiteral("contents"), frame.CONTENTS);
                QTextCursor cursor = box->textCursor();
                // Setting the text resets the cursor, so it is put back where the search left it,
                // limited to the length of the text.
                cursor.setPosition(qMin(target.cursor, int(frame.CONTENTS.size())));
                box->setTextCursor(cursor);
            }
            // Done even when the search returns false: the next take reads this control and would
            // overwrite a changed picture with the old text.
            w.setText(QStringLiteral("picture"), frame.PICTURE);
        } else if (e.kind != Event::Accepted) {
            continue;
        } else if (c == u"imageFrame") {
            rules.setImage(w.checked(c));
            UpdateFrameControls(w, rules);
        } else if (c == u"splitEnable") {
            rules.setSplit(w.checked(c));
            UpdateFrameControls(w, rules);
        } else if (c == u"wizard") {
            if (PictureWizard(20, frame.PICTURE))
                w.setText(QStringLiteral("picture"), frame.PICTURE);
        } else if (c == u"borderColour" || c == u"fillColour") {
            // A reference, so the one assignment below reaches the right field. A colour of -1
            // opens the dialog on white, and cancelling keeps the -1.
            std::int32_t& colour = c == u"borderColour" ? frame.BORDERCOLOR : frame.FILLCOLOR;
            QColor chosen = colourFromBgr(colour == -1 ? 0xFFFFFF : colour);
            const QString title =
                c == u"borderColour"
                    ? text("Select Border color", QStringLiteral("Выбор цвета обрамления"),
                           "BorderColorDialog")
                    : text("Select Fill color", QStringLiteral("Выбор цвета заполнения"),
                           "FillColorDialog");
            if (chooseColour(chosen, title)) colour = bgrFromColour(chosen);
        } else if (c == u"font") {
            QFont chosen = fontFromReport(frame.FONT);
            // Only a confirmed choice changes the font: a cancelled dialog
            // leaves name, size, colour and style as they were. Qt's font
            // dialog has no colour: the text's colour is asked right after.
            if (chooseFont(chosen,
                           text("Select Font", QStringLiteral("Выбор шрифта"), "FontDialog"))) {
                fontToReport(chosen, frame.FONT);
                // Cancelling this second dialog keeps the newly chosen font with its former
                // colour.
                QColor colour = colourFromBgr(frame.ResolveFont().COLOR);
                if (chooseColour(colour,
                                 text("Select Font color", QStringLiteral("Выбор цвета шрифта"),
                                      "FontColorDialog")))
                    frame.FONT.COLOR = bgrFromColour(colour);
            }
        } else if (c == u"fill") {
            rules.setFill(w.checked(c));
            UpdateFrameControls(w, rules);
        } else if (c == u"ok") {
            rules.save(modified);
            result = 1;
            break;
        }
    }
    w.close();
    return result;
}

int EditFrameProperties(ReportFrame& frame, LevelQueue& dictionary, std::int32_t& selection,
                        std::int32_t& modified) {
    // The search and the save both get `changed`, so on cancel the caller's flag stays as it was,
    // like the frame. `dictionary` and `selection` are handed over directly: what the window does
    // to them remains even after a cancel.
    ReportFrame copy = frame;
    std::int32_t changed = modified;
    if (!FramePropertiesWindow(copy, dictionary, selection, changed)) return 0;
    frame = copy;
    modified = changed;
    return 1;
}

}  // namespace vesk
