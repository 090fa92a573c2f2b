#pragma once
// The designer's "&О программе": a small window over the desk with the
// program's name and version. It stays until its timer fires or a mouse
// button is clicked in it.

class QWidget;

namespace vesk {

// How long the window stays without a click.
inline constexpr int AboutShowMs = 10000;

// Shows the window over `owner` on the caller's thread and returns when it
// has closed.
void AboutWindow(QWidget* owner = nullptr);

}  // namespace vesk
