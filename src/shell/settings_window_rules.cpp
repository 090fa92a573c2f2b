// What the settings window's pages do, apart from the window.
#include <QFileInfo>

#include "data/globals.h"
#include "data/tables.h"
#include "platform/ini/ini.h"
#include "platform/storage/errors.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "shell/settings_window.h"

namespace vesk {

// A short format is filled up with blanks and characters after the fourth are dropped: "-=0"
// becomes "-", "=", "0" and a blank. This puts back the blanks that text() removes.
SumFormatChars::SumFormatChars(const QString& format) {
    for (int i = 0; i < 4; ++i)
        chars_[std::size_t(i)] = i < format.size() ? format[i] : QChar(u' ');
}

void SumFormatChars::setEntry(int i, const QString& typed) {
    // Callers pass 1 to 4; the index is not checked.
    chars_[std::size_t(i - 1)] = typed.isEmpty() ? QChar(u' ') : typed[0];
}

void SumFormatChars::setTicked(int i, bool on) {
    chars_[std::size_t(i - 1)] = on ? u'1' : u'0';
}

QString SumFormatChars::text() const {
    // Only trailing blanks go, so a blank separator before a mark keeps its place; four blanks
    // give an empty text.
    return clipRight(QString(chars_.data(), 4));
}

bool SaveSumFormat(const SumFormatChars& chars) {
    // Set before the row is read, so the running program uses the new format even when false is
    // returned.
    SumFormat = chars.text();
    KONFIG.clear();
    KONFIG->NOM = 3;
    // The row is read first because put() writes back the record just read, with only NAME
    // changed.
    if (KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM"))) != storage::NoError) return false;
    KONFIG->NAME = SumFormat;
    if (KONFIG.put() != storage::NoError) {
        stopBox(storage::errorText());
        return false;
    }
    return true;
}

QString DataFolderProblem(const QString& folder) {
    const QString clipped = clipRight(folder);
    // Measured without trailing blanks, as that is the form written to the file.
    if (clipped.size() > kFilePathLength)
        return QStringLiteral("Путь к базам данных длиннее %1 символов:\n%2")
            .arg(kFilePathLength)
            .arg(clipped);
    QString path = clipped;
    // Only the copy used for the test gets "/"; the messages show the folder as it was typed.
    path.replace(u'\\', u'/');
    // A blank path is refused here before the file system is asked about it.
    if (path.trimmed().isEmpty() || !QFileInfo(path).isDir())
        return QStringLiteral("Каталог баз данных не найден:\n%1").arg(clipped);
    return {};
}

bool InstallDataFolder(const QString& folder) {
    const QString caption = QStringLiteral("Установка данных программы");
    const QString problem = DataFolderProblem(folder);
    // All checks come before the first write, so a refused folder leaves the file untouched.
    if (!problem.isEmpty()) {
        message(problem + QStringLiteral("\nПуть к базам данных не сохранен."), caption,
                Icon::Exclamation, Button::OK);
        return false;
    }
    const QString section = QStringLiteral("FILE_NAME");
    const QString file = clipRight(ProgramIniPath);
    // The data-file keys go back exactly as start-up read them.
    const std::pair<const char*, const QString*> keys[] = {
        {"ORGANIZ_PATH", &ORGANIZ_PATH}, {"VESK_PATH", &VESK_PATH},
        {"VALUTA_PATH", &VALUTA_PATH},   {"TREB_PATH", &TREB_PATH},
        {"KONFIG_PATH", &KONFIG_PATH},
    };
    bool written = putIni(section, QStringLiteral("FILE_PATH"), clipRight(folder), file);
    // After a failed write the && skips the remaining keys, and one message covers the whole
    // group.
    for (const auto& [key, value] : keys)
        written = written && putIni(section, QString::fromLatin1(key), clipRight(*value), file);
    if (!written) {
        message(QStringLiteral("Не удалось записать файл настройки:\n%1\nПуть к базам данных не "
                               "сохранен.")
                    .arg(file),
                caption, Icon::Exclamation, Button::OK);
        return false;
    }
    message(QStringLiteral("Сохранен новый путь к базам данных. Чтобы изменения вступили в силу - "
                           "перезапустите программу."),
            QStringLiteral("Информация"), Icon::Information, Button::OK);
    return true;
}

}  // namespace vesk
