/*
 * Runs the template editor as one window with its own event loop, which DeskTop holds from opening
 * to close. Menu items, tool buttons, the pop-up and the property box send named commands through
 * Desk::command, while mouse presses and keys go to their own handlers. Handlers change the
 * formatter, mostly through the DeskEditor, then call redraw, modified or enable, depending on how
 * much the change touches. After every event the loop tells the property box, which runs on its
 * own thread, about a changed selection. Saving and the question about changes turn on
 * MODIFIEDFLAG, so code that edits the template has to set it.
 */
#include "designer/desk_top.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QScrollArea>

#include "designer/designer_frame.h"
#include "designer/designer_settings.h"
#include "designer/desk_help.h"
#include "designer/desk_tools.h"
#include "designer/desk_view.h"
#include "designer/frame_properties.h"
#include "designer/name_search.h"
#include "designer/property_box.h"
#include "platform/fiber/scheduler.h"
#include "platform/fiber/thread_local.h"
#include "platform/storage/open_mode.h"
#include "platform/storage/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "reports/editing/band_editing.h"
#include "reports/editing/band_properties.h"
#include "reports/editing/frame_editing.h"
#include "reports/editing/report_properties.h"
#include "reports/engine/built_in.h"
#include "reports/engine/test_print.h"
#include "reports/file/template_file.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"
#include "reports/preview/print_pages.h"
#include "ui_DeskTop.h"

namespace vesk {
namespace {

// Number of the thread that runs the desk top, 0 while none does. DeskTop uses it as the lock that
// keeps a second desk from opening.
int deskThread = 0;

QString upperFileName(const ReportFormatter& f) {
    // Both separators count and the one further right wins: in C:\rep\bill.rpt the last backslash
    // is at 6, so mid(7) leaves bill.rpt, shown as BILL.RPT. A name with no separator gives -1 + 1
    // = 0 and stays whole.
    QString name = f.FILENAME.trimmed();
    name = name.mid(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')) + 1);
    return name.toUpper();
}

QString quoted(const QString& s) {
    QString t = s;
    while (t.endsWith(u' ')) t.chop(1);
    return u'"' + t + u'"';
}

// The items of the menu and the pop-up that insert a band, in the order of
// the band types (the first is type 1).
constexpr int kBandTypes = 8;
const char* const kBandItems[kBandTypes] = {
    "bandPageHeader", "bandReportHeader", "bandGroupBreak",   "bandGroupHeader",
    "bandDetail",     "bandGroupFooter",  "bandReportFooter", "bandPageFooter"};

// The menu items that depend on the selection, from the editor's commands.
void enableMenus(Window& w, DeskEditor& desk) {
    desk.EnableCommands();
    const DeskCommands& c = desk.commands();
    ReportFormatter& f = desk.formatter();
    w.setEnabled(QStringLiteral("menuBandNew"), c.newBand);
    // One index serves both tables and the band type: entry i of kBandItems goes with
    // NEWBANDENABLE[i] and type i + 1. bandDetail is entry 4 and thus type 5, so a reordered entry
    // would insert the wrong band.
    for (int i = 0; i < kBandTypes; ++i)
        w.setEnabled(QString::fromLatin1(kBandItems[i]), c.newBand && f.NEWBANDENABLE[i] != 0);
    w.setEnabled(QStringLiteral("bandProperties"), c.bandProperties);
    w.setEnabled(QStringLiteral("bandDelete"), c.bandDelete);
    w.setEnabled(QStringLiteral("frameCreate"), c.frameNew);
    for (const char* name :
         {"frameProperties", "frameDelete", "frameCut", "frameCopy", "toolCut", "toolCopy"})
        w.setEnabled(QString::fromLatin1(name), c.frameEdit);
    w.setEnabled(QStringLiteral("framePaste"), c.framePaste);
    w.setEnabled(QStringLiteral("toolPaste"), c.framePaste);
    w.setEnabled(QStringLiteral("toolFont"), c.font);
    w.setEnabled(QStringLiteral("toolFill"), c.colours);
    w.setEnabled(QStringLiteral("toolBorder"), c.colours);
    // Binds the alignment and border buttons to the frame selected now; without it they would go
    // on pointing at bytes of the earlier one.
    ShowDeskTools(w, desk);
}

// State and actions of one open desk. It only refers to the formatter, the window and the view,
// which must outlive it, and owns the editor and the tie to the property box's thread. DeskTop
// declares it after the window, so it is destroyed first.
struct Desk {
    ReportFormatter& f;
    Window& w;
    DeskView* view;
    DeskEditor editor;
    // Set by the New command and consumed by the next CloseRequest, which then starts an empty
    // template instead of closing the window.
    bool newRequest = false;
    bool pressed = false;

    // The desk laid out and drawn anew from the model.
    void redraw() {
        ArrangeDesk(f);
        view->resizeToPaper();
        view->update();
        w.setCaption(DeskCaption(f));
    }
    // Runs at opening and after New or Open has changed the template; the selection goes first,
    // since enable() works from it.
    void reset() {
        // Nothing selected, and no band current: the old template's are gone.
        editor.SelectBand(nullptr);
        SetNewBandItems(f);
        enable();
        redraw();
    }
    // The menus and tools for the selection; the property box is told of
    // it after the event, so it never edits from a stale copy.
    void enable() {
        enableMenus(w, editor);
        boxDue = true;
    }
    // For edits that leave the bands where they are: it repaints but does not arrange the desk
    // again. Inserting and deleting bands call redraw() for that.
    void modified() {
        f.MODIFIEDFLAG = 1;
        enable();
        view->update();
    }
    // Compares addresses and never follows the pointer, so it may be asked about a frame that has
    // since been deleted.
    bool onDesk(const ReportFrame* frame) const {
        return std::any_of(f.OBJECTS.begin(), f.OBJECTS.end(),
                           [frame](const auto& fr) { return fr.get() == frame; });
    }
    // The name search of the windows opened from here: a name from the
    // dictionary into an expression, the row chosen last shown first.
    NameSearchHook nameSearch() {
        // Captures this, so the hook must not outlive the desk. Start and end of the selection are
        // the same position, which means that no text is marked, and the caller's cursor moves
        // only if a name was chosen.
        return [this](QString& text, int& cursor) {
            NameTarget target;
            target.text = &text;
            target.size = 1024;  // the longest expression, the filter; callers cut to theirs
            target.cursor = target.selectionEnd = cursor;
            if (NameSearch(f.LEVELQUEUE, target, false, f.MODIFIEDFLAG, f.SAVECHOICE))
                cursor = target.cursor;
        };
    }
    void frameProperties() {
        ReportFrame* frame = editor.firstSelected();
        if (!frame) return;
        if (EditFrameProperties(*frame, f.LEVELQUEUE, f.SAVECHOICE, f.MODIFIEDFLAG) == 1) {
            frame->Relayout();
            f.MODIFIEDFLAG = 1;
            view->update();
        }
        enable();
    }
    void bandProperties() {
        ReportBand* band = editor.currentBand();
        if (!band) return;
        if (BandPropertiesWindow(*band, f.LEVELQUEUE, f.SAVECHOICE, f.MODIFIEDFLAG, nameSearch()) ==
            1) {
            GroupBreakChanged(f, *band);
            redraw();
        }
    }
    // Frames showing their picture's sample, or their formula, after the
    // mask display was switched.
    void relayoutMasked() {
        for (const auto& fr : f.OBJECTS)
            if (!fr->PICTURE.trimmed().isEmpty()) fr->Relayout();
        view->update();
    }
    void properties() {
        if (f.SELECTEDTYPE == std::uint8_t(Selection::Band))
            bandProperties();
        else if (f.SELECTEDTYPE == std::uint8_t(Selection::Frames))
            frameProperties();
    }
    void insertBand(int type) {
        const InsertOutcome out = InsertBand(editor, type);
        if (out == InsertOutcome::Inserted) {
            f.MODIFIEDFLAG = 1;
            redraw();
        }
        enable();
        // A pick starts with nothing selected: the old handles go at once.
        view->update();
    }
    // A band picked for the new one: a new group break asks for its expression.
    void pickBand(QPoint point) {
        if (PickClick(editor, point) == InsertOutcome::Inserted) {
            f.MODIFIEDFLAG = 1;
            redraw();
            const ReportBand* band = editor.currentBand();
            if (band && band->BANDTYPE == std::uint8_t(BandType::GroupBreak)) bandProperties();
        }
        enable();
        view->update();
    }
    void startAnew() {
        // The kind is carried across NewTemplate(), so the new template stays of the kind being
        // edited; with the flag cleared, closing it untouched asks nothing.
        const QString kind = f.REPORTTYPE;
        f.NewTemplate();
        f.REPORTTYPE = kind;
        f.MODIFIEDFLAG = 0;
        reset();
    }

    QPoint popupPoint{};                       // where the pop-up was asked for, in desk units
    int boxThread = 0;                         // the property box's thread while it is shown
    std::vector<ReportFrame*> boxSelection{};  // what the box was last told of
    bool boxDue = false;                       // the box is to be told of the selection again

    // A thread number left from a box that has ended counts as not shown, so startBox() can open
    // another.
    bool boxShown() const { return boxThread != 0 && threadAlive(boxThread); }
    void startBox() {
        if (boxShown()) return;
        // Emptied so that the next tellBox() sees a difference and loads the selected frames into
        // the new box.
        boxSelection.clear();
        const int desk = w.thread();
        // The paper's port, in the coordinates of the frame's area the box opens in.
        if (QLayout* layout = w.widget()->layout()) layout->activate();
        QWidget* port = w.ui<Ui::DeskTop>().deskArea->viewport();
        QRect beside(QPoint(), port->size());
        // The place of the paper is given in the coordinates of the MDI area if the desk lies
        // inside one, and in those of the screen otherwise.
        if (QMdiArea* area = mdiArea(); area && area->viewport()->isAncestorOf(port))
            beside.moveTopLeft(port->mapTo(area->viewport(), QPoint()));
        else
            beside.moveTopLeft(port->mapToGlobal(QPoint()));
        boxThread = start([desk, beside] { PropertyBox(desk, beside); }, 25000);
    }
    void stopBox() {
        // Only asks the box to close and does not wait for it. Zeroing the number makes a second
        // call do nothing, so both the end of DeskTop and the destructor may call it.
        if (boxShown()) post(Event(Event::Accepted, PropertyBoxEvent::Close), boxThread);
        boxThread = 0;
    }
    ~Desk() { stopBox(); }  // the box goes with the desk, however the desk ends
    // The box shows the one selected frame, and lies over the desk.
    void tellBox() {
        if (!boxShown()) return;
        // boxDue catches edits to the same frames, the comparison a selection that changed without
        // enable(). An empty selection sends Clear, any other Load.
        if (boxDue || boxSelection != f.SELOBJECTS) {
            boxSelection = f.SELOBJECTS;
            post(Event(Event::Accepted,
                       f.SELOBJECTS.empty() ? PropertyBoxEvent::Clear : PropertyBoxEvent::Load),
                 boxThread);
        }
        boxDue = false;
        const QList<Window*> box = Window::openWindows(boxThread);
        if (!box.isEmpty()) box.front()->frameWidget()->raise();
    }
    // The frames the box changed, laid out again.
    void takeBoxChanges() {
        // The exchange empties the shared list while taking it, so the next refresh starts without
        // these frames, and onDesk() drops those deleted since the box changed them.
        for (ReportFrame* frame : std::exchange(BoxChangedFrames, {}))
            if (onDesk(frame)) frame->Relayout();
        view->update();
    }

    void testPrint() {
        TestPrint(f);
        // The preview had the focus: back to the desk, nothing selected.
        w.widget()->activateWindow();
        editor.SelectBand(nullptr);
        enable();
        view->update();
    }
    void editDefaultFrame() {
        if (!f.DEFAULTOBJECT) return;
        // The window edits a copy, so leaving it with anything but 1 keeps the default frame as it
        // was. The local variable takes the window's change mark, so the template's MODIFIEDFLAG
        // is not touched.
        ReportFrame copy = *f.DEFAULTOBJECT;
        std::int32_t changed = 0;
        if (FramePropertiesWindow(copy, f.LEVELQUEUE, f.SAVECHOICE, changed) == 1)
            *f.DEFAULTOBJECT = copy;
    }

    struct Command;
    void command(const QString& c);
    void mouse(const Event& e);
    void popup(QPoint point);
    void key(int code);
};

// What a command of the menu, the tool bars or the pop-up does, under the
// names of the items that give it.
struct Desk::Command {
    // Several names may share one action, such as a menu item and its tool button. The action is a
    // plain function pointer, so its lambdas capture nothing and reach the desk through the
    // argument.
    QStringList names;
    void (*run)(Desk& desk, const QString& name);
};

void Desk::command(const QString& c) {
    if (TakeDeskTool(w, editor, c)) {
        view->update();
        return;
    }
    static const Command commands[] = {
        {{"fileNew", "toolNew"},
         [](Desk& d, const QString&) {
             // The close request that follows asks about the changes first.
             d.newRequest = true;
             // New in steps: the flag is set, the loop gets CloseRequest, AskToSaveChanges() may
             // save, startAnew() runs and the close is refused. On Cancel the flag is dropped and
             // the template stays.
             d.w.post(Event::CloseRequest);
         }},
        {{"fileOpen", "toolOpen"},
         [](Desk& d, const QString&) {
             // The order matters: OpenTemplate() clears the present template, so the question
             // about changes must come before it. A cancelled dialog gives false and the desk is
             // not reset.
             if (AskToSaveChanges(d.f) && OpenTemplate(d.f)) d.reset();
         }},
        {{"fileSave", "toolSave"},
         [](Desk& d, const QString&) {
             SaveTemplate(d.f);
             d.w.setCaption(DeskCaption(d.f));
         }},
        {{"fileSaveAs"},
         [](Desk& d, const QString&) {
             SaveReportAs(d.f);
             d.w.setCaption(DeskCaption(d.f));
         }},
        {{"filePrint", "toolPrint"}, [](Desk& d, const QString&) { d.testPrint(); }},
        {{"filePrinter"}, [](Desk&, const QString&) { choosePrinter(reportPrinter()); }},
        {{"fileExit"}, [](Desk& d, const QString&) { d.w.post(Event::CloseRequest); }},
        {{"reportProperties"},
         [](Desk& d, const QString&) {
             if (ReportProperties(d.f, d.nameSearch()) == 1) d.redraw();
             d.w.setCaption(DeskCaption(d.f));
         }},
        {{"reportFont"},
         [](Desk& d, const QString&) {
             if (ChooseFont(d.editor, true)) d.modified();
         }},
        {{"toolFont"},
         [](Desk& d, const QString&) {
             if (ChooseFont(d.editor)) d.modified();
         }},
        {{"toolFill"},
         [](Desk& d, const QString&) {
             if (FillColour(d.editor)) d.modified();
         }},
        {{"toolBorder"},
         [](Desk& d, const QString&) {
             if (BorderColour(d.editor)) d.modified();
         }},
        {{"bandProperties"}, [](Desk& d, const QString&) { d.bandProperties(); }},
        {{"bandDelete"},
         [](Desk& d, const QString&) {
             if (DeleteBand(d.editor)) {
                 d.f.MODIFIEDFLAG = 1;
                 d.redraw();
             }
             d.enable();
         }},
        {{"frameCreate"},
         [](Desk& d, const QString&) {
             if (d.editor.NewFrame({}, true)) d.modified();
         }},
        {{"frameProperties"}, [](Desk& d, const QString&) { d.frameProperties(); }},
        {{"frameDelete"},
         [](Desk& d, const QString&) {
             d.editor.DeleteFrame();
             d.modified();
         }},
        {{"frameCut", "toolCut"},
         [](Desk& d, const QString&) {
             d.editor.CutFrame();
             d.modified();
         }},
        {{"frameCopy", "toolCopy"},
         [](Desk& d, const QString&) {
             d.editor.CopyFrame();
             d.enable();
         }},
        {{"framePaste", "toolPaste"},
         [](Desk& d, const QString&) {
             if (d.editor.PasteFrame({}, true)) d.modified();
         }},
        {{"popup:newFrame"},
         [](Desk& d, const QString&) {
             if (d.editor.NewFrame(d.popupPoint, false)) d.modified();
         }},
        {{"popup:paste"},
         [](Desk& d, const QString&) {
             if (d.editor.PasteFrame(d.popupPoint, false)) d.modified();
         }},
        {{"optionShowMask"},
         [](Desk& d, const QString& name) {
             Designer.ShowMask = d.w.checked(name);
             // The switch lives twice: Designer is what the profile keeps, LAYOUT.showMask what
             // this formatter goes by. Both are set before the frames are laid out again.
             d.f.LAYOUT.showMask = Designer.ShowMask;
             Designer.write();
             d.relayoutMasked();
         }},
        {{"optionMetrics"},
         [](Desk& d, const QString& name) {
             Designer.MetricUnits = d.w.checked(name);
             d.f.MetricUnits = Designer.MetricUnits;
             Designer.write();
             d.view->update();
         }},
        {{"optionPropertyBox"},
         [](Desk& d, const QString& name) {
             Designer.ShowPropertyBox = d.w.checked(name);
             Designer.write();
             if (Designer.ShowPropertyBox)
                 d.startBox();
             else
                 d.stopBox();
         }},
        {{PropertyBoxEvent::Refresh}, [](Desk& d, const QString&) { d.takeBoxChanges(); }},
        {{PropertyBoxEvent::DeskKey}, [](Desk& d, const QString&) { d.key(ForwardedKey); }},
        {{"optionDefaultFrame"}, [](Desk& d, const QString&) { d.editDefaultFrame(); }},
    };
    // The first entry with the name wins and ends the search. Names not in the table are tried as
    // band items, then as "align:" with a number, then as help.
    for (const Command& command : commands)
        if (command.names.contains(c)) return command.run(*this, c);
    for (int i = 0; i < kBandTypes; ++i)
        if (c == QLatin1String(kBandItems[i])) return insertBand(i + 1);
    if (c.startsWith(u"align:")) {
        if (editor.AlignFrames(Alignment(c.mid(6).toInt())))
            modified();
        else
            beep();
    } else if (c.startsWith(u"help")) {
        DeskHelp(c, w.widget());
    }
}

void Desk::mouse(const Event& e) {
    // While a target band is being picked, a left click means the pick and other buttons do
    // nothing; a normal click would change the selection.
    if (f.FINDTARGETMODE) {
        if (e.key == Key::MouseLeft) pickBand(e.point);
        return;
    }
    if (e.key == Key::MouseLeft) {
        editor.ClickSelect(e.point, QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
        editor.Press(e.point);
        pressed = true;
        enable();
        view->update();
    } else if (e.key == Key::MouseLeftDouble) {
        properties();
    } else if (e.key == Key::MouseRight) {
        popup(e.point);
    }
}

// The order is that of the Alignment values, from 1: popup() sends the index plus 1, so the third
// entry becomes "align:3" and command() turns it into Alignment(3). The loop there counts to 13
// and has to follow the length of this list.
const char* const kAlignments[] = {
    "Выровнять по левому краю",  "Выровнять по правому краю",   "Выровнять по верху",
    "Выровнять по низу",         "Сделать одинакового размера", "Сделать одинаковой ширины",
    "Сделать одинаковой высоты", "Распределить горизонтально",  "Распределить вертикально",
    "Соединить горизонтально",   "Соединить вертикально",       "Центрировать горизонтально",
    "Центрировать вертикально"};

// The pop-up of the selection. It does not wait: its items post their
// commands to the window like the menu's own.
void Desk::popup(QPoint point) {
    // Kept for popup:newFrame and popup:paste, which run later, when the event of the click is
    // gone.
    popupPoint = point;
    auto* menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("deskPopup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto item = [&](QMenu* m, const QString& text, const QString& command, bool on = true) {
        QAction* a = m->addAction(text);
        a->setEnabled(on);
        a->setData(command);
        QObject::connect(a, &QAction::triggered, view, [view = view, command] {
            if (Window* owner = Window::owning(view)) owner->post(Event::Accepted, command);
        });
    };
    const DeskCommands& c = editor.commands();
    const auto state = Selection(f.SELECTEDTYPE);
    // The menu goes by the selection as it stands, because a right click does not select: one
    // frame, several frames, a band, or else the report itself.
    if (state == Selection::Frames && f.SELOBJECTS.size() == 1) {
        item(menu, QStringLiteral("&Свойства"), QStringLiteral("frameProperties"));
        item(menu, QStringLiteral("&Шрифт"), QStringLiteral("toolFont"));
        menu->addSeparator();
        item(menu, QStringLiteral("&Вырезать"), QStringLiteral("frameCut"));
        item(menu, QStringLiteral("&Копировать"), QStringLiteral("frameCopy"));
        menu->addSeparator();
        item(menu, QStringLiteral("&Удалить"), QStringLiteral("frameDelete"));
    } else if (state == Selection::Frames) {
        for (int k = 0; k < 13; ++k)
            item(menu, QString::fromUtf8(kAlignments[k]), QStringLiteral("align:%1").arg(k + 1));
    } else if (state == Selection::Band && editor.currentBand()) {
        const ReportBand& band = *editor.currentBand();
        const bool area = band.HasArea();
        item(menu, QStringLiteral("&Новый кадр"), QStringLiteral("popup:newFrame"), area);
        menu->addSeparator();
        // A group break never prints: a frame pasted there would be lost.
        item(menu, QStringLiteral("&Вставить кадр"), QStringLiteral("popup:paste"),
             f.BUFFEREMPTY == 0 && area);
        menu->addSeparator();
        item(menu, QStringLiteral("&Свойства секции"), QStringLiteral("bandProperties"));
        item(menu, QStringLiteral("&Шрифт секции"), QStringLiteral("toolFont"), area);
        // For a detail section the item follows the editor's bandDelete command; for other types
        // it is always enabled.
        item(menu, QStringLiteral("&Удалить секцию"), QStringLiteral("bandDelete"),
             band.BANDTYPE != std::uint8_t(BandType::Detail) || c.bandDelete);
    } else {
        item(menu, QStringLiteral("&Свойства отчета"), QStringLiteral("reportProperties"));
        item(menu, QStringLiteral("&Шрифт отчета"), QStringLiteral("reportFont"));
        QMenu* bands = menu->addMenu(QStringLiteral("&Новая секция"));
        for (const char* band : kBandItems) {
            const QString name = QString::fromLatin1(band);
            // Text and state come from the main menu's item, so both menus agree on the language
            // and on which bands can be added.
            item(bands, w.text(name), name, w.enabled(name));
        }
    }
    menu->popup(view->mapToGlobal(point));
}

void Desk::key(int code) {
    using K = DeskEditor::Key;
    if (f.FINDTARGETMODE && code == Key::code(Qt::Key_Escape)) {
        CancelPick(editor);
        enable();
        return;
    }
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    struct Nudge {
        int key, dx, dy;
    };
    // The code holds the key with its modifiers or-ed in, so Ctrl+Left matches ctrl | Key_Left and
    // moves the frames by (-1, 0). The return is taken without selected frames too, so these keys
    // never reach the later tests.
    for (const Nudge& n : {Nudge{Qt::Key_Left, -1, 0}, Nudge{Qt::Key_Right, 1, 0},
                           Nudge{Qt::Key_Up, 0, -1}, Nudge{Qt::Key_Down, 0, 1}})
        if (code == (ctrl | n.key)) {
            if (f.SELECTEDTYPE == std::uint8_t(Selection::Frames)) {
                editor.NudgeFrames(n.dx, n.dy);
                modified();
            }
            return;
        }
    // Qt reports Shift+Tab as Key_Backtab with Shift, hence the pairs of codes.
    if (code == Qt::Key_Tab)
        editor.KeySelect(K::Tab);
    else if (code == (shift | Qt::Key_Backtab) || code == (shift | Qt::Key_Tab))
        editor.KeySelect(K::ShiftTab);
    else if (code == (ctrl | Qt::Key_Tab) || code == (ctrl | Qt::Key_F6))
        editor.KeySelect(K::CtrlTab);
    else if (code == (ctrl | shift | Qt::Key_Backtab) || code == (ctrl | shift | Qt::Key_F6))
        editor.KeySelect(K::CtrlShiftTab);
    else if (code == Qt::Key_Return || code == Qt::Key_Enter)
        properties();
    else if (code == Qt::Key_F1)
        DeskHelp(QStringLiteral("helpContents"), w.widget());
    else
        return;
    enable();
    view->update();
}

// Keys the window reports to the loop as AlertKey. A new shortcut needs a line here and a test in
// Desk::key(); keys passed on by the property box come in through ForwardedKey instead.
const int kDeskKeys[] = {
    Key::code(Qt::Key_Escape),
    Key::code(Qt::Key_F4, Qt::ControlModifier),
    Key::code(Qt::Key_Left, Qt::ControlModifier),
    Key::code(Qt::Key_Right, Qt::ControlModifier),
    Key::code(Qt::Key_Up, Qt::ControlModifier),
    Key::code(Qt::Key_Down, Qt::ControlModifier),
    Key::code(Qt::Key_Tab),
    Key::code(Qt::Key_Backtab, Qt::ShiftModifier),
    Key::code(Qt::Key_Tab, Qt::ControlModifier),
    Key::code(Qt::Key_F6, Qt::ControlModifier),
    Key::code(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier),
    Key::code(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier),
    Key::code(Qt::Key_Return),
    Key::code(Qt::Key_Enter),
    Key::code(Qt::Key_F1),
};

}  // namespace

int DeskTopThread() {
    return deskThread;
}

bool SaveTemplate(ReportFormatter& f) {
    // A template without a name goes to Save As. The flag is tested as well, so true means that no
    // change is left unsaved.
    if (f.FILENAME.trimmed().isEmpty()) return SaveReportAs(f) && f.MODIFIEDFLAG == 0;
    if (OpenReportFiles(f, storage::ReadWriteDenyWrite)) {
        // Only a successful save clears the flag. If the file cannot be opened or written, a
        // changed template stays marked, false is returned and AskToSaveChanges() passes that on,
        // which keeps the desk open.
        if (SaveReport(f)) f.MODIFIEDFLAG = 0;
        CloseReportFiles(f);
    }
    return f.MODIFIEDFLAG == 0;
}

bool AskToSaveChanges(ReportFormatter& f) {
    if (f.MODIFIEDFLAG == 0) return true;
    const QString text =
        upperFileName(f) + QStringLiteral("  ") +
        LocalText(QStringLiteral("The file has been changed. Do you want to save the changes?"),
                  QStringLiteral("Файл был изменен. Хотите ли Вы сохранить изменения?"),
                  QStringLiteral("Message"), QStringLiteral("SaveAndExitMessage"));
    const QString caption =
        LocalText(QStringLiteral("Exit the editor"), QStringLiteral("Выход из редактора"),
                  QStringLiteral("Caption"), QStringLiteral("SaveAndExitMessage"));
    const int answer = message(text, caption, Icon::Question,
                               Button::Yes | Button::No | Button::Cancel, Button::Yes);
    // No lets the caller go on but does not clear the flag: if the file dialog is then cancelled,
    // the template still counts as changed.
    if (answer == Button::No) return true;
    if (answer != Button::Yes) return false;
    return SaveTemplate(f);
}

bool OpenTemplate(ReportFormatter& f) {
    const QString kind = f.REPORTTYPE;
    const QString caption =
        LocalText(QStringLiteral("Open report file"), QStringLiteral("Открыть файл отчета"),
                  QStringLiteral("Caption:OpenReportDialog"), QStringLiteral("DeskTop")) +
        u' ' + quoted(kind);
    const QString filter =
        LocalText(QStringLiteral("Report files (*.rpt)"), QStringLiteral("Файлы отчетов (*.rpt)"),
                  QStringLiteral("ReportFiles"), QStringLiteral("DeskTop"));
    // The dialog starts in the template folder; the process's folder stays.
    const QString search = f.SEARCHPATH.trimmed();
    QString path =
        search.isEmpty() || search == u"." ? QString() : storage::hostPath(search) + u'/';
    if (!chooseOpenFile(path, caption, filter)) return false;

    // From here the old template is gone, so both paths below return true and the caller resets
    // the desk, even when loading failed.
    f.ClearTemplate();
    f.FILENAME = path.left(144);
    const bool opened = OpenReportFiles(f, storage::ReadWriteDenyWrite);
    const bool loaded = opened && LoadReport(f);
    if (opened) CloseReportFiles(f);
    if (!loaded) {
        // Nothing of a template that did not load may be saved over its file.
        f.NewTemplate();
        f.REPORTTYPE = kind;
        f.MODIFIEDFLAG = 0;
        return true;
    }
    if (f.REPORTTYPE.trimmed() != kind.trimmed()) {
        const QString text =
            f.FILENAME + QStringLiteral("  ") +
            LocalText(QStringLiteral("file holds a report of the kind"),
                      QStringLiteral("файл содержит отчет вида"), QStringLiteral("Message1"),
                      QStringLiteral("ReportTypeErrorMessage")) +
            u' ' + quoted(f.REPORTTYPE) + u' ' +
            QStringLiteral(". Вы можете его отредактировать и сохранить как отчет вида") + u' ' +
            quoted(kind);
        message(text, QStringLiteral("Внимание"), Icon::Exclamation, Button::OK);
        // With no file name the next save has to go through Save As, so the file of the other kind
        // is not overwritten unasked.
        f.FILENAME.clear();
        f.REPORTTYPE = kind;
    }
    f.MODIFIEDFLAG = 0;
    return true;
}

void DeskTop(ReportFormatter& f) {
    // One desk in the whole program: a second call beeps and returns without touching its
    // formatter.
    if (deskThread != 0) {
        beep();
        return;
    }
    // Taken before anything is built, so a call that comes in during the set-up is refused as
    // well.
    deskThread = currentThread();
    struct Clear {
        ~Clear() { deskThread = 0, DesignedFormatter = nullptr; }
    } clearOnExit;            // also when the thread fails inside
    // Declared after clearOnExit and before the window, so on a failure the window goes first,
    // then these surroundings, and the thread number is freed last.
    DeskSurroundings around;  // the frame's other windows covered, or a frame of its own
    around.start();
    DesignedFormatter = &f;
    if (!f.DEFAULTOBJECT) f.DEFAULTOBJECT = std::make_unique<ReportFrame>();
    LoadFrameDefaults(*f.DEFAULTOBJECT, f.MetricUnits);

    Window w(Ui::DeskTop{}, QStringLiteral("DeskTop"));
    auto* view = new DeskView(f);
    w.ui<Ui::DeskTop>().deskArea->setWidget(view);
    around.hold(w);
    for (int key : kDeskKeys) w.alert(key);
    // Also reads the profile into Designer; the assignments and check marks below rely on that.
    SetDeskTexts(w);
    RegisterDeskTools(f);
    f.MetricUnits = Designer.MetricUnits;
    f.LAYOUT.showMask = Designer.ShowMask;
    w.setChecked(QStringLiteral("optionPropertyBox"), Designer.ShowPropertyBox);
    w.setChecked(QStringLiteral("optionShowMask"), Designer.ShowMask);
    w.setChecked(QStringLiteral("optionMetrics"), Designer.MetricUnits);

    Desk desk{f, w, view, DeskEditor(f)};
    view->setEditor(&desk.editor);
    for (const Event& e : w.events()) {
        switch (e.kind) {
            case Event::Opened:
                // The box is placed by the desk's tool bars: they are filled first.
                desk.reset();
                if (Designer.ShowPropertyBox) desk.startBox();
                break;
            case Event::Accepted:
                if (e.control == DeskInput::Move) {
                    if (desk.pressed && !f.FINDTARGETMODE) {
                        desk.editor.TrackDrag(e.point);
                        view->update();
                    }
                } else if (e.control == DeskInput::Release) {
                    // Let go where no band takes it, everything goes back;
                    // the drag itself tells whether the template changed.
                    if (desk.pressed && desk.editor.dragging()) {
                        desk.editor.FinishDrag(desk.editor.AcceptsDrop(e.point));
                        desk.enable();
                    }
                    desk.pressed = false;
                    view->update();
                } else {
                    desk.command(e.control);
                }
                break;
            case Event::AlertKey:
                // Clicks arrive as alert keys of the control named "desk", with a key between
                // MouseLeft and MouseRightDouble; the rest goes to the keyboard handler.
                if (e.control == u"desk" && e.key >= Key::MouseLeft &&
                    e.key <= Key::MouseRightDouble)
                    desk.mouse(e);
                else
                    desk.key(e.key);
                break;
            case Event::CloseDown:
                Designer.write();
                // CloseDown is refused and turned into a CloseRequest, so it meets the same
                // question about changes as the Exit item.
                w.post(Event::CloseRequest);
                w.refuseClose();
                break;
            case Event::CloseRequest:
                // The close goes through only if neither branch refuses it: the changes are saved
                // or dropped and no New is pending.
                if (!AskToSaveChanges(f)) {
                    desk.newRequest = false;
                    w.refuseClose();
                } else if (desk.newRequest) {
                    desk.newRequest = false;
                    desk.startAnew();
                    w.refuseClose();
                }
                break;
            default:
                break;
        }
        desk.tellBox();
        view->updatePointer();
    }
    desk.stopBox();
    // The list holds raw pointers to this formatter's frames, which must not be left for the next
    // desk.
    BoxChangedFrames.clear();
    KillDeskTools(f);
    SaveFrameDefaults(*f.DEFAULTOBJECT);
    around.finish();
    w.close();
    DesignedFormatter = nullptr;
    deskThread = 0;
}

void RegisterDeskTop() {
    SetDeskTopProcedure([](ReportFormatter& f) { DeskTop(f); });
}

}  // namespace vesk
