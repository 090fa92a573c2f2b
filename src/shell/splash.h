#pragma once
// The splash: the product name, version and build, shown once over the frame.

class QWidget;

namespace vesk {

// Shows the splash over `frame` on the caller's thread; returns when it
// has closed (after 10 seconds, or at a left, right or double click).
void Splash(QWidget* frame = nullptr);

}  // namespace vesk
