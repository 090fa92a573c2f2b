#pragma once
// The texts of a window's controls in the engine's language: each entry names
// a control (a menu, an action, a group box or any control with a text), its
// English text and its key in the override file; the window's own text is the
// Russian one.

#include <QString>
#include <span>

namespace vesk {

class Window;

struct WindowText {
    const char* control;
    const char* english;
    const char* key;
    const char* section = nullptr;  // none: the window's section
};

// Sets every listed text of `w` through LocalText, in the entry's section or
// else `section`. Controls the window does not have are passed over.
void LocaliseWindow(Window& w, std::span<const WindowText> texts, const QString& section = {});

}  // namespace vesk
