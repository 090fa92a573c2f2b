#pragma once
// Showing that the program is busy.

#include <QString>
#include <memory>

class QWidget;

namespace vesk {

// A small window with a text ("rebuilding keys") shown for as long as it
// lives. It is drawn at once, so it shows while the thread keeps working.
class WaitWindow {
public:
    explicit WaitWindow(const QString& text, const QString& caption = {});
    ~WaitWindow();
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;
    void setText(const QString& text);
    QString text() const;
    QWidget* widget() const;

private:
    QWidget* box_;
};

// The wait cursor for as long as it lives. Without a GUI application (plain
// runs of the logic underneath the windows) it does nothing.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_ = false;
};

// Draws what changed (a progress bar, a wait text) while the thread keeps
// working. Handles no input and resumes no other thread.
void flushDisplay();

}  // namespace vesk
