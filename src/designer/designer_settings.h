#pragma once
// The designer's settings in the user profile, section "KeladReportBuilder",
// shared by the whole program: property box shown, pictures shown as
// samples, metric units. And the texts of the designer window in the
// engine's language.

#include <QString>

namespace vesk {

class Window;

struct DesignerSettings {
    bool ShowPropertyBox = true;
    bool ShowMask = true;
    bool MetricUnits = true;

    // Reads all three (the profile is the user's unless given).
    void read(const QString& profile = QString());
    // Writes all three back.
    void write(const QString& profile = QString()) const;
};

extern DesignerSettings Designer;

// "Metrics" as "Yes" or "No" in any letter case; anything else is replaced
// by the language's default ("No" for English, "Yes" otherwise), which is
// written back. Sets Designer.MetricUnits and returns it.
bool ReadMetricsSetting(const QString& profile = QString());

// Sets the designer window's texts in the engine's language (controls and
// menu items found by object name; those the window lacks are skipped),
// then reads the settings.
void SetDeskTexts(Window& desk);

}  // namespace vesk
