#pragma once
// The launcher panel "_Toolbar": eight picture buttons that start the most
// used windows, each on a new thread.

#include <QString>

namespace vesk {

// Runs the panel until it is closed (started by the frame on its own thread).
void Toolbar();

// Procedure started by a panel button (its object name); empty for none.
QString procedureOfLauncherButton(const QString& button);

}  // namespace vesk
