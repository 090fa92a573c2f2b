/*
 * Keeps the designer's switches in the global Designer, carries them to and from the user profile,
 * and puts the texts of the current language on the designer window. Reading and writing pick
 * their file through one helper, so an empty profile name means the same file both ways.
 * SetDeskTexts fills menus and tool tips from two constant tables and ends by loading the
 * settings, so code that copies Designer's values must run after it.
 */
#include "designer/designer_settings.h"

#include <QAction>

#include "platform/ini/ini.h"
#include "platform/ui/window.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"
#include "reports/model/window_texts.h"

namespace vesk {

// One copy for the whole program: the desk top changes it from the Options menu and copies values
// on into its formatter. Until something reads the profile it holds the defaults, all three true.
DesignerSettings Designer;

namespace {

const QString kSection = QStringLiteral("KeladReportBuilder");

QString file(const QString& profile) {
    return profile.isEmpty() ? userProfileFile() : profile;
}

// Object names of the designer window's menu items and tool buttons.
constexpr WindowText kDeskTexts[] = {
    {"menuFile", "&File", "MenuFile", "DeskTop"},
    {"fileNew", "&New", "MenuFileCreate", "DeskTop"},
    {"fileOpen", "&Open", "MenuFileOpen", "DeskTop"},
    {"fileSave", "&Save", "MenuFileSave", "DeskTop"},
    {"fileSaveAs", "Save &As ...", "MenuFileSaveAs", "DeskTop"},
    {"filePrint", "&Print", "MenuFilePrint", "DeskTop"},
    {"filePrinter", "Printer &setup", "MenuFileSelectPrinter", "DeskTop"},
    {"reportProperties", "&Report properties", "MenuReportProperties", "DeskTop"},
    {"reportFont", "&Font", "MenuReportFont", "DeskTop"},
    {"fileExit", "E&xit", "MenuFileExit", "DeskTop"},
    {"menuBand", "&Band", "MenuBand", "DeskTop"},
    {"menuBandNew", "&New", "MenuBandCreate", "DeskTop"},
    {"bandPageHeader", "Page Header", "PageHeader", "BandTypes"},
    {"bandReportHeader", "Report Header", "ReportHeader", "BandTypes"},
    {"bandGroupBreak", "Group Break", "GroupBreak", "BandTypes"},
    {"bandGroupHeader", "Group Header", "GroupHeader", "BandTypes"},
    {"bandDetail", "Detail", "Detail", "BandTypes"},
    {"bandGroupFooter", "Group Footer", "GroupFooter", "BandTypes"},
    {"bandReportFooter", "Report Footer", "ReportFooter", "BandTypes"},
    {"bandPageFooter", "Page Footer", "PageFooter", "BandTypes"},
    {"bandProperties", "&Properties", "MenuBandProperties", "DeskTop"},
    {"bandDelete", "&Delete", "MenuBandDelete", "DeskTop"},
    {"menuFrame", "&Frame", "MenuObject", "DeskTop"},
    {"frameCreate", "&Create", "MenuObjectCreate", "DeskTop"},
    {"frameProperties", "&Properties", "MenuObjectProperties", "DeskTop"},
    {"frameDelete", "&Delete", "MenuObjectDelete", "DeskTop"},
    {"frameCut", "C&ut", "MenuObjectCut", "DeskTop"},
    {"frameCopy", "&Copy", "MenuObjectCopy", "DeskTop"},
    {"framePaste", "&Paste", "MenuObjectPaste", "DeskTop"},
    {"menuOptions", "&Options", "MenuOptions", "DeskTop"},
    {"optionPropertyBox", "&Property Box", "ShowPropertyBox", "DeskTop"},
    {"optionShowMask", "&Show pictures", "ShowMask", "DeskTop"},
    {"optionMetrics", "&Metric system", "Metrics", "DeskTop"},
    {"optionDefaultFrame", "&Default frame", "DefaultObject", "DeskTop"},
    {"menuHelp", "&Help", "MenuHelp", "DeskTop"},
    {"helpContents", "&Contents", "MenuHelpindex", "DeskTop"},
    {"helpSearch", "&Search for Help On...", "MenuHelpSearch", "DeskTop"},
    {"helpOnHelp", "&How to Use Help", "MenuHelpOnHelp", "DeskTop"},
    {"helpAbout", "&About", "MenuHelpAbout", "DeskTop"},
};

constexpr WindowText kToolTips[] = {
    {"toolOpen", "Open file", "ToolFileOpen", "DeskTop"},
    {"toolNew", "New file", "ToolFileCreate", "DeskTop"},
    {"toolSave", "Save file", "ToolFileSave", "DeskTop"},
    {"toolPrint", "Print file", "ToolFilePrint", "DeskTop"},
    {"toolCut", "Cut frame", "ToolObjectCut", "DeskTop"},
    {"toolCopy", "Copy frame", "ToolObjectCopy", "DeskTop"},
    {"toolPaste", "Paste frame", "ToolObjectPaste", "DeskTop"},
    {"toolFont", "Font", "ToolFont", "DeskTop"},
    {"toolFill", "Fill color", "ToolFillColor", "DeskTop"},
    {"toolBorder", "Border color", "ToolBorderColor", "DeskTop"},
};

// The English text comes from the table and the Russian one from the caller; key and section name
// the entry for LocalText.
QString look(const WindowText& t, const QString& russian) {
    return LocalText(QString::fromUtf8(t.english), russian, QString::fromLatin1(t.key),
                     QString::fromLatin1(t.section));
}

}  // namespace

// Refreshes the metric switch alone; the two display switches keep what they had in memory.
bool ReadMetricsSetting(const QString& profile) {
    Designer.MetricUnits = ReadMetricUnits(file(profile));
    return Designer.MetricUnits;
}

void DesignerSettings::read(const QString& profile) {
    const QString f = file(profile);
    // A number other than 0 switches it on: " 1 " is trimmed and gives true, while "yes" does not
    // convert, so toInt returns 0 and the result is false.
    ShowPropertyBox = getIni(kSection, u"ShowPropertyBox", u"1", f).trimmed().toInt() != 0;
    ShowMask = getIni(kSection, u"ShowMask", u"1", f).trimmed().toInt() != 0;
    MetricUnits = ReadMetricUnits(f);
}

void DesignerSettings::write(const QString& profile) const {
    const QString f = file(profile);
    putIni(kSection, u"ShowPropertyBox", ShowPropertyBox ? u"1" : u"0", f);
    putIni(kSection, u"ShowMask", ShowMask ? u"1" : u"0", f);
    // Written as a word, unlike the two switches above, since ReadMetricUnits takes Yes or No and
    // replaces other values.
    putIni(kSection, u"Metrics", MetricUnits ? u"Yes" : u"No", f);
}

void SetDeskTexts(Window& desk) {
    LocaliseWindow(desk, kDeskTexts);
    // The tool bar's buttons are actions; a window may also carry them as buttons.
    for (const WindowText& t : kToolTips) {
        const QString name = QString::fromLatin1(t.control);
        // The tool tip already on the button serves as the Russian text, so this has to see the
        // window's own tips. A second run on the same window would take the first run's result for
        // Russian.
        if (QWidget* c = desk.control(name))
            c->setToolTip(look(t, c->toolTip()));
        else if (QAction* a = desk.action(name))
            a->setToolTip(look(t, a->toolTip()));
    }
    Designer.read();
}

}  // namespace vesk
