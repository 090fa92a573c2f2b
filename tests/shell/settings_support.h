#pragma once
// The settings rows and own organizations of the settings tests, written
// and read on threads of their own so that no test thread's buffers move.

#include <QString>
#include <map>

namespace vesk::test {

struct SettingsRow {
    quint32 id = 0;
    QString name;
    bool operator==(const SettingsRow&) const = default;
};

// Runs the start-up preparation: rows 1 to 7 exist with their texts.
void prepareSettings();
std::map<int, SettingsRow> settingsRows();
void setSettingsValue(int nom, quint32 id);
void removeSettingsRow(int nom);
void addOrganization(quint32 id, const QString& name, qint32 self, const QString& inn = {},
                     const QString& account = {}, const QString& bank = {});

}  // namespace vesk::test
