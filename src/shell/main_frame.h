#pragma once
// The application frame "Main": the MDI frame with its menu, status-bar
// clock and background. Runs on thread 1 until the user closes it.

#include <QString>

namespace vesk {

class Window;

// Prepares the data, opens the frame, starts the launcher panel, shows the
// splash and dispatches the menu; returns when the frame has closed
// (ActionOutcome 2).
void Main();

// The status-bar zones: the weekday of `day`, ", " and the date in the
// picture "d18"; the time `time` in the picture "T1".
QString statusDateText(int day);
QString statusTimeText(int time);

// Procedure a menu item of the frame starts on a new thread; empty for the
// items the frame handles itself.
QString procedureOfMenuItem(const QString& action);

// Posts the close request to the threads 63 down to 2, then lets them run
// until each has handled it.
void closeAllChildWindows();

// With a designer open the frame stays: close-down goes to the designer's
// thread and the frame's close request is refused. True when refused.
bool refuseFrameClose(Window& frame);

// Start-up check of the installed program: the frame prints its caption
// on standard output as soon as it takes input, then closes itself; the
// splash closes at once.
void setStartupCheck(bool on);
bool startupCheckRequested();

}  // namespace vesk
