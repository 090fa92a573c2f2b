#pragma once
// What the two organization selectors share: the incremental locator, the
// columns, the bank data beside the list, the row pop-up and the window's
// event loop. "SELECT:ORG" and "SELECT:SELF" differ only in their settings.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

#include "browse/browse_list.h"

namespace vesk {

class Window;
class ListWindow;

// What the user typed on the list: the first 30 characters are kept as the
// text, while the count of characters typed may grow beyond them.
class IncrementalLocator {
public:
    static constexpr int kKept = 30;

    void backspace();
    void space();
    void character(QChar c);
    // An entry's whole value: its first 30 characters, its clipped length.
    void take(const QString& typed);
    void clear();

    QString text() const { return text_; }
    int length() const { return length_; }

private:
    void append(QChar c);
    QString text_;
    int length_ = 0;
};

// A sort order of a selector, under an optional filter.
ListTab orderBy(const QString& key, const QString& filter = {});

// The fields behind the eight columns of both selectors.
QStringList organizationColumns();

struct SelectorSettings {
    QString procedure;    // the window's name and its settings section
    QString format;       // the designed list format
    QString tabsControl;  // the sheet whose tabs choose the order; empty: one order
    struct Order {
        ListTab tab;
        QString locatorField;  // "ORG:NAME"
        QString locatorEntry;  // the entry that shows the locator
    };
    std::vector<Order> orders;
    // The locator entry takes a typed name (Enter positions the list).
    bool editableEntry = false;
    // Hidden "&Восстановить формат просмотра" and "&Направление [>•" buttons.
    bool viewCommands = false;
};

// Runs a selector in `w` on the calling thread; takes RequestedAction and
// leaves the outcome in ActionOutcome.
void RunOrgSelector(Window& w, const SelectorSettings& settings);

}  // namespace vesk
