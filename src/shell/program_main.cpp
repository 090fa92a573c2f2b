#include "shell/program_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "data/globals.h"
#include "data/run_marker.h"
#include "platform/ini/ini.h"
#include "platform/text/locale.h"
#include "platform/text/text.h"
#include "shell/key_substitution.h"
#include "shell/main_frame.h"

namespace vesk {

QString configurationPathFor(const QString& programFile) {
    const QString path = clipRight(programFile);
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot names a hidden file, not an extension.
    if (dot <= 0) return path + QStringLiteral(".ini");
    // The dot is sought in the file name alone, so dots in folder names do no harm. For
    // "C:/app/vesk.exe" the name has 8 characters and the dot is at 4, so 4 of the 15 characters
    // go and "C:/app/vesk.ini" results.
    return path.left(path.size() - (name.size() - dot)) + QStringLiteral(".ini");
}

QString folderOf(const QString& programFile) {
    const QString folder = QFileInfo(clipRight(programFile)).absolutePath();
    // A root folder such as "/" already ends with the separator and must not get a second one.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString ProgramFolder() {
    return folderOf(QCoreApplication::applicationFilePath());
}

void EnsureIniDefault(const QString& value, const QString& key, const QString& section) {
    if (clipRight(getIni(section, key, QString(), LayoutIniPath)).isEmpty())
        putIni(section, key, value, LayoutIniPath);
}

void prepareProgram(const QString& programFile) {
    HelpFileName = QStringLiteral("VESKHLP.HLP");
    ProgramIniPath = configurationPathFor(programFile);

    const QString section = QStringLiteral("FILE_NAME");
    ORGANIZ_PATH = getIni(section, u"ORGANIZ_PATH", kDefaultOrganizPath, ProgramIniPath);
    VESK_PATH = getIni(section, u"VESK_PATH", kDefaultVeskPath, ProgramIniPath);
    TREB_PATH = getIni(section, u"TREB_PATH", kDefaultTrebPath, ProgramIniPath);
    VALUTA_PATH = getIni(section, u"VALUTA_PATH", kDefaultValutaPath, ProgramIniPath);
    KONFIG_PATH = getIni(section, u"KONFIG_PATH", kDefaultKonfigPath, ProgramIniPath);
    File_PATH = getIni(section, u"File_PATH", u".\\", ProgramIniPath);

    baseval = 1;
    BuildWord = QStringLiteral("32 bit");

    setRussianLocale();
    installKeySubstitutions();

    LayoutIniPath = folderOf(programFile) + QStringLiteral("vesk.ini");
    EnsureIniDefault(QStringLiteral(".\\"), QStringLiteral("DataArchiv"),
                     QStringLiteral("Environment"));
}

void ProgramMain() {
    // After a run that was killed or crashed, the data files are checked.
    MarkProgramRun();
    prepareProgram(QCoreApplication::applicationFilePath());
    Main();
}

}  // namespace vesk
