#include "designer/desk_tools.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <array>

#include "platform/ui/window.h"
#include "reports/editing/frame_editing.h"
#include "reports/model/report_formatter.h"
#include "reports/model/report_frame.h"

namespace vesk {
namespace {

struct ToolDef {
    const char* control;
    const char* image;  // base name of the three images: normal, "Down", "Off"
};

constexpr std::array<ToolDef, 4> kAlignH = {{{"toolAlignLeft", "ToolAlignLeft"},
                                             {"toolAlignCentre", "ToolAlignCentre"},
                                             {"toolAlignRight", "ToolAlignRight"},
                                             {"toolAlignBoth", "ToolAlignBoth"}}};
constexpr std::array<ToolDef, 4> kAlignV = {{{"toolAlignTop", "ToolAlignTop"},
                                             {"toolAlignMiddle", "ToolAlignMiddle"},
                                             {"toolAlignBottom", "ToolAlignBottom"},
                                             {"toolAlignSpread", "ToolAlignSpread"}}};
constexpr std::array<ToolDef, 4> kBorders = {{{"toolBorderLeft", "ToolBorderLeft"},
                                              {"toolBorderRight", "ToolBorderRight"},
                                              {"toolBorderTop", "ToolBorderTop"},
                                              {"toolBorderBottom", "ToolBorderBottom"}}};

// What the border buttons toggle while no frame is bound.
std::uint8_t unboundBorder = 0;

void addButtons(ToolButtonGroup& group, bool independent, const std::array<ToolDef, 4>& defs) {
    group.Init();
    group.INDEPENDENT = independent ? 1 : 0;
    group.CHOICE = nullptr;
    std::uint8_t choice = 1;
    for (const ToolDef& d : defs) {
        const QString name = QString::fromLatin1(d.control);
        const QString image = QString::fromLatin1(d.image);
        ToolButton& b =
            group.AddButton(name, name, independent ? 0 : choice, image,
                            image + QStringLiteral("Down"), image + QStringLiteral("Off"));
        if (independent) b.USEDVARIABLE = &unboundBorder;
        ++choice;
    }
}

// One image in every mode and state: the group, not the style, decides
// which picture a button shows.
const QIcon& iconOf(const QString& image) {
    static QHash<QString, QIcon> icons;
    auto it = icons.find(image);
    if (it == icons.end()) {
        const QString file = QStringLiteral(":/icons/") + image + QStringLiteral(".svg");
        QIcon icon;
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (QIcon::State state : {QIcon::Off, QIcon::On})
                icon.addFile(file, QSize(), mode, state);
        it = icons.insert(image, icon);
    }
    return *it;
}

void show(Window& w, const ToolButtonGroup& group) {
    for (const ToolButtonGroup::Trigger& t : group.BTRIGGERS) {
        const ToolButton& b = *t.button;
        QAction* a = w.action(b.IMAGECONTROL);
        if (!a) continue;
        const QString image = b.ImageShown();
        if (a->property("toolImage").toString() != image) {
            a->setIcon(iconOf(image));
            a->setProperty("toolImage", image);
        }
        a->setEnabled(b.STATUS != 3);
        a->setChecked(b.STATUS == 2);
    }
}

struct FrameLook {
    std::uint8_t h, v, left, right, top, bottom;
    friend bool operator==(const FrameLook&, const FrameLook&) = default;
};

FrameLook lookOf(const ReportFrame& f) {
    return {f.ALIGNMENTH, f.ALIGNMENTV, f.LEFTBORDER, f.RIGHTBORDER, f.TOPBORDER, f.BOTTOMBORDER};
}

bool holds(const ToolButtonGroup& group, const QString& control) {
    for (const ToolButtonGroup::Trigger& t : group.BTRIGGERS)
        if (t.button->REGIONCONTROL == control) return true;
    return false;
}

// The groups show and change the first selected frame, while frames are selected.
ReportFrame* boundFrame(const DeskEditor& desk) {
    return desk.state() == Selection::Frames ? desk.firstSelected() : nullptr;
}

// Points the groups at `frame`'s bytes and enables them, or disables them
// without a frame. False while the buttons are not registered.
bool bind(ReportFormatter& f, ReportFrame* frame) {
    if (!f.TOOLALIGNH || !f.TOOLALIGNV || !f.TOOLBORDERS) return false;
    ToolButtonGroup& h = *f.TOOLALIGNH;
    ToolButtonGroup& v = *f.TOOLALIGNV;
    ToolButtonGroup& borders = *f.TOOLBORDERS;
    if (h.BTRIGGERS.size() != 4 || v.BTRIGGERS.size() != 4 || borders.BTRIGGERS.size() != 4)
        return false;
    if (frame) {
        h.CHOICE = &frame->ALIGNMENTH;
        v.CHOICE = &frame->ALIGNMENTV;
        std::uint8_t* sides[] = {&frame->LEFTBORDER, &frame->RIGHTBORDER, &frame->TOPBORDER,
                                 &frame->BOTTOMBORDER};
        for (int i = 0; i < 4; ++i) borders.BTRIGGERS[i].button->USEDVARIABLE = sides[i];
        h.EnableAll();
        v.EnableAll();
        // Lines spread over the height only when the text is split into lines.
        if (frame->SPLITENABLE == 0) v.BTRIGGERS[3].button->DISABLE = 1;
        borders.EnableAll();
    } else {
        h.CHOICE = nullptr;
        v.CHOICE = nullptr;
        for (ToolButtonGroup::Trigger& t : borders.BTRIGGERS)
            t.button->USEDVARIABLE = &unboundBorder;
        h.DisableAll();
        v.DisableAll();
        borders.DisableAll();
    }
    return true;
}

}  // namespace

void RegisterDeskTools(ReportFormatter& f) {
    if (!f.TOOLALIGNH) f.TOOLALIGNH = std::make_unique<ToolButtonGroup>();
    if (!f.TOOLALIGNV) f.TOOLALIGNV = std::make_unique<ToolButtonGroup>();
    if (!f.TOOLBORDERS) f.TOOLBORDERS = std::make_unique<ToolButtonGroup>();
    addButtons(*f.TOOLALIGNH, false, kAlignH);
    addButtons(*f.TOOLALIGNV, false, kAlignV);
    addButtons(*f.TOOLBORDERS, true, kBorders);
}

void KillDeskTools(ReportFormatter& f) {
    for (ToolButtonGroup* g : {f.TOOLALIGNH.get(), f.TOOLALIGNV.get(), f.TOOLBORDERS.get()})
        if (g) {
            g->Kill();
            g->CHOICE = nullptr;
        }
}

void ShowDeskTools(Window& w, const DeskEditor& desk) {
    ReportFormatter& f = desk.formatter();
    if (!bind(f, boundFrame(desk))) return;
    for (ToolButtonGroup* g : {f.TOOLALIGNH.get(), f.TOOLALIGNV.get(), f.TOOLBORDERS.get()}) {
        g->Refresh();
        show(w, *g);
    }
}

bool TakeDeskTool(Window& w, DeskEditor& desk, const QString& control) {
    ReportFormatter& f = desk.formatter();
    ToolButtonGroup* group = nullptr;
    for (ToolButtonGroup* g : {f.TOOLALIGNH.get(), f.TOOLALIGNV.get(), f.TOOLBORDERS.get()})
        if (g && holds(*g, control)) group = g;
    if (!group) return false;
    // Bound afresh: the frame the click is for is the one selected now.
    ReportFrame* frame = boundFrame(desk);
    if (bind(f, frame) && frame) {
        const FrameLook before = lookOf(*frame);
        if (group->TakeEvent(control) == 1 && !(lookOf(*frame) == before)) {
            // Borders only need the frame drawn again, which the desk's repaint does;
            // an alignment places the lines anew.
            if (group != f.TOOLBORDERS.get()) frame->Relayout();
            f.MODIFIEDFLAG = 1;
        }
    }
    // Qt has toggled the action on its own; the group says what it shows.
    ShowDeskTools(w, desk);
    return true;
}

}  // namespace vesk
