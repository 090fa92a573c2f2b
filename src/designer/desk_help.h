#pragma once
// The items of the designer's menu "&Помощь" and its F1 key.

#include <QString>

class QWidget;

namespace vesk {

// "helpContents" (also F1), "helpSearch" and "helpOnHelp" tell that the
// designer's help is not installed; "helpAbout" shows the about window over
// `owner`. False for any other command.
bool DeskHelp(const QString& command, QWidget* owner = nullptr);

}  // namespace vesk
