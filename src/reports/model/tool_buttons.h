#pragma once
// Picture buttons of the designer's tool bar, each with three images
// (normal, pressed, disabled). A group is either a set of radio buttons
// bound to one choice byte or a set of independent toggles, each bound to
// a byte of its own. The window layer shows IMAGE<STATUS> in each button's
// image control and hands accepted controls to TakeEvent.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vesk {

struct ToolButton {
    std::uint8_t CHOICE = 0;
    QString REGIONCONTROL;  // the control whose acceptance presses the button
    QString IMAGECONTROL;   // the control that shows its image
    QString IMAGE1, IMAGE2, IMAGE3;
    std::uint8_t* USEDVARIABLE = nullptr;  // 1 = pressed
    std::int32_t DISABLE = 1;
    std::uint8_t STATUS = 0;  // image shown: 1, 2 or 3; 0 before the first display

    // The image name of the state now shown (blank before the first display).
    QString ImageShown() const;
};

class ToolButtonGroup {
public:
    struct Trigger {
        std::unique_ptr<ToolButton> button;
        std::uint8_t pressed = 0;  // radio groups: the button's pressed flag
    };

    std::vector<Trigger> BTRIGGERS;
    std::int32_t INDEPENDENT = 0;
    std::uint8_t* CHOICE = nullptr;  // radio groups: the chosen value, 0 for none

    void Init();
    // Returns the new button; in an independent group the caller points its
    // USEDVARIABLE at the byte it toggles before the first Refresh.
    ToolButton& AddButton(const QString& regionControl, const QString& imageControl,
                          std::uint8_t choice, const QString& image1, const QString& image2,
                          const QString& image3);
    void EnableAll();
    void DisableAll();
    void Refresh();
    // acceptedControl: the control the current event accepted, nullopt when
    // the event is not an acceptance. 0 when a disabled button was pressed.
    std::uint8_t TakeEvent(const std::optional<QString>& acceptedControl);
    static void ShowState(ToolButton& button);
    void Kill();

private:
    // Stands in for a button's byte until someone points it elsewhere.
    std::uint8_t unbound_ = 0;
};

}  // namespace vesk
