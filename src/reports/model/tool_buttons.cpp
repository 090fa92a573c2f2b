/*
 * Keeps the state of tool bar buttons in step with the bytes they are bound to. TakeEvent changes
 * those bytes after a press, Refresh takes over changes made elsewhere, and both end in ShowState,
 * which derives the image number. Init clears INDEPENDENT, so it must be set after Init and before
 * the first AddButton.
 */
#include "reports/model/tool_buttons.h"

namespace vesk {

QString ToolButton::ImageShown() const {
    switch (STATUS) {
        case 1:
            return IMAGE1;
        case 2:
            return IMAGE2;
        case 3:
            return IMAGE3;
        default:
            return QString();
    }
}

void ToolButtonGroup::Init() {
    BTRIGGERS.clear();
    INDEPENDENT = 0;
}

ToolButton& ToolButtonGroup::AddButton(const QString& regionControl, const QString& imageControl,
                                       std::uint8_t choice, const QString& image1,
                                       const QString& image2, const QString& image3) {
    auto button = std::make_unique<ToolButton>();
    // Points into the group itself, so the group must not be moved while a button is still
    // unbound.
    button->USEDVARIABLE = &unbound_;
    button->DISABLE = 1;
    button->CHOICE = choice;
    button->REGIONCONTROL = regionControl;
    button->IMAGECONTROL = imageControl;
    button->IMAGE1 = image1;
    button->IMAGE2 = image2;
    button->IMAGE3 = image3;
    // The button lives on the heap, so this reference survives later additions and ends with Init
    // or Kill.
    ToolButton& added = *button;
    BTRIGGERS.push_back(Trigger{std::move(button), 0});
    if (!INDEPENDENT) {
        // The pressed flags live in the triggers; growing the vector moves
        // them, so every radio button is pointed at its flag again.
        for (Trigger& t : BTRIGGERS) t.button->USEDVARIABLE = &t.pressed;
    }
    return added;
}

void ToolButtonGroup::EnableAll() {
    for (Trigger& t : BTRIGGERS) t.button->DISABLE = 0;
}

void ToolButtonGroup::DisableAll() {
    for (Trigger& t : BTRIGGERS) t.button->DISABLE = 1;
}

void ToolButtonGroup::Refresh() {
    for (Trigger& t : BTRIGGERS) {
        // Disabled buttons keep their flag, as does the whole group when CHOICE is not bound.
        if (!INDEPENDENT && !t.button->DISABLE && CHOICE)
            *t.button->USEDVARIABLE = (*CHOICE == t.button->CHOICE) ? 1 : 0;
        ShowState(*t.button);
    }
}

std::uint8_t ToolButtonGroup::TakeEvent(const std::optional<QString>& acceptedControl) {
    if (!acceptedControl) return 1;
    // Checked before anything is written, so pressing a disabled button changes no state.
    for (Trigger& t : BTRIGGERS)
        if (t.button->REGIONCONTROL == *acceptedControl && t.button->DISABLE) return 0;
    if (!INDEPENDENT) {
        // Accepting a control outside the group therefore releases every radio button and leaves
        // the choice at 0.
        if (CHOICE) *CHOICE = 0;
        for (Trigger& t : BTRIGGERS) {
            const bool hit = t.button->REGIONCONTROL == *acceptedControl;
            *t.button->USEDVARIABLE = hit ? 1 : 0;
            if (hit && CHOICE) *CHOICE = t.button->CHOICE;
            ShowState(*t.button);
        }
    } else {
        for (Trigger& t : BTRIGGERS) {
            if (t.button->REGIONCONTROL != *acceptedControl) continue;
            std::uint8_t& byte = *t.button->USEDVARIABLE;
            byte = byte == 1 ? 0 : 1;
            ShowState(*t.button);
        }
    }
    return 1;
}

void ToolButtonGroup::ShowState(ToolButton& button) {
    // Disabled wins over pressed.
    const std::uint8_t state = button.DISABLE == 1 ? 3 : (*button.USEDVARIABLE == 1 ? 2 : 1);
    if (state != button.STATUS) button.STATUS = state;
}

void ToolButtonGroup::Kill() {
    BTRIGGERS.clear();
}

}  // namespace vesk
