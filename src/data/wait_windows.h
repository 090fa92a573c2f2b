#pragma once
// The small windows the data layer shows while it works: they take no input
// and close by themselves.

#include <QString>
#include <memory>

class QWidget;

namespace Ui {
class RebuildKeys;
class UpgradeProgress;
}  // namespace Ui

namespace vesk {

// "Ждите...": the keys of a file are being rebuilt.
class RebuildKeysWindow {
public:
    explicit RebuildKeysWindow(const QString& fileName);
    ~RebuildKeysWindow();
    RebuildKeysWindow(const RebuildKeysWindow&) = delete;
    RebuildKeysWindow& operator=(const RebuildKeysWindow&) = delete;

private:
    QWidget* box_;
    std::unique_ptr<Ui::RebuildKeys> ui_;
};

// The progress of converting a file from one layout version to another.
class UpgradeProgressWindow {
public:
    UpgradeProgressWindow(int fromVersion, int toVersion, const QString& fileName);
    ~UpgradeProgressWindow();
    UpgradeProgressWindow(const UpgradeProgressWindow&) = delete;
    UpgradeProgressWindow& operator=(const UpgradeProgressWindow&) = delete;
    // Percent done, 0 to 100.
    void setProgress(int percent);

private:
    QWidget* box_;
    std::unique_ptr<Ui::UpgradeProgress> ui_;
};

}  // namespace vesk
