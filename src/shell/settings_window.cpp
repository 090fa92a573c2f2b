#include "shell/settings_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <memory>
#include <vector>

#include "browse/browse_list.h"
#include "browse/browse_view.h"
#include "browse/list_window.h"
#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/procedure_names.h"
#include "data/standard_message.h"
#include "data/tables.h"
#include "directories/window_support.h"
#include "pickers/pick_folder.h"
#include "platform/ini/ini.h"
#include "platform/picture/picture.h"
#include "platform/storage/errors.h"
#include "platform/text/text.h"
#include "platform/values/calendar.h"
#include "reports/model/local_text.h"
#include "shell/edit_konfig.h"
#include "shell/settings_window_forms.h"
#include "shell/svg_pixmap.h"
#include "ui_SetBlank.h"

namespace vesk {

namespace {

const QString kDefaultsFormat = QStringLiteral("153L(2)|M~Тип~@s50@52R(2)|M~Значение~@n13@");
const QString kDefaultSupportSite = QStringLiteral("https://vesk.example.org/");

// Values are the row numbers of the "pages" list and so one more than the index in pageStack:
// DefaultsPage is row 6 and index 5. Pages must keep the same order in both controls.
enum Page {
    InfoPage = 1,
    FoldersPage,
    OrdersFormPage,
    RequestsFormPage,
    SumFormatPage,
    DefaultsPage
};

// The support site, a setting of the settings file. Only a web address is
// opened: the system's "Open" would run whatever else the file named.
QUrl supportSite() {
    const QUrl url(getIni(QStringLiteral("Environment"), QStringLiteral("SupportSite"),
                          kDefaultSupportSite, LayoutIniPath));
    if (url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http")) return url;
    return QUrl(kDefaultSupportSite);
}

void showVersion(Window& w) {
    auto& ui = w.ui<Ui::SetBlank>();
    ui.picture->setPixmap(svgPixmap(QStringLiteral(":/pictures/splash.svg"), QSize(300, 150)));
    // The version text and the build number below are separate literals: changing one does not
    // change the other.
    ui.version->setText(QStringLiteral("3.0434"));
    ui.buildWord->setText(BuildWord);
    ui.buildNumber->setText(format(Value(qint64(434)), u"@n04"));
    ui.buildDate->setText(format(Value(qint64(dayNumber(2001, 2, 20))), u"@D06."));
    ui.buildTime->setText(format(Value(qint64(timeValue(22, 37, 9))), u"@T08"));
}

// A blank character is shown as an empty entry, and setEntry() turns an empty entry back into a
// blank. For "-=0" the entries show "-" and "=", and both boxes are cleared, the fourth character
// being a blank.
void showSumFormat(Window& w, const SumFormatChars& chars) {
    w.setText(QStringLiteral("fraction"), chars.at(1) == u' ' ? QString() : QString(chars.at(1)));
    w.setText(QStringLiteral("wholeMark"), chars.at(2) == u' ' ? QString() : QString(chars.at(2)));
    w.setChecked(QStringLiteral("zeros"), chars.ticked(3));
    w.setChecked(QStringLiteral("zerosInWords"), chars.ticked(4));
}

// Row 3 as the page shows it; a missing row gives a blank format.
SumFormatChars readSumFormat() {
    // The key is looked up from the buffer, so NOM is set after clearing and before get(). The
    // call leaves KONFIG on row 3, or empty after any failed read, and also refreshes the global
    // SumFormat.
    KONFIG.clear();
    KONFIG->NOM = 3;
    if (KONFIG.get(KONFIG.key(QStringLiteral("KON:BY_NOM"))) != storage::NoError) KONFIG.clear();
    SumFormat = clipRight(KONFIG->NAME);
    return SumFormatChars(SumFormat);
}

// The organization of the selected row, shown for rows 1 and 2 only.
void showOrganization(Window& w, const BrowseList& list) {
    // Relies on the KONFIG buffer holding the list's selected row, so callers bring that row back
    // first.
    const bool own = list.hasRows() && KONFIG->NOM < 3;
    w.setHidden(QStringLiteral("orgGroup"), !own);
    // The row keeps only what its columns show: the organization is read again.
    ALIAS_ORG.clear();
    if (own) {
        ALIAS_ORG->ID_ORG = KONFIG->ID;
        // A failed read clears the record, so the fields come out empty instead of showing what
        // the buffer held before.
        if (ALIAS_ORG.get(ALIAS_ORG.key(QStringLiteral("ALI:BY_ID"))) != storage::NoError)
            ALIAS_ORG.clear();
    }
    const OrganizRecord& r = ALIAS_ORG.rec();
    const std::pair<const char*, QString> fields[] = {{"orgName", r.NAME}, {"orgInn", r.INN},
                                                      {"orgRc", r.R_C},    {"orgKc", r.K_C},
                                                      {"orgBik", r.BIK},   {"orgBank", r.BANK}};
    // The fields are emptied for the other rows as well, so the hidden group keeps no values of
    // the row shown before.
    for (const auto& [control, value] : fields)
        w.setText(QString::fromLatin1(control), own ? clipRight(value) : QString());
}

// The value of an entry: what the user typed, accepted or not.
QString entryText(Window& w, const QString& control) {
    return clipRight(w.text(control));
}

// The vertical place the folder picker opens at: just below the button.
qint32 pickerPosition(Window& w, const QString& button) {
    // Gives the y of the button's top edge in screen coordinates, or 0 when the window has no such
    // control.
    QWidget* b = w.control(button);
    return b ? b->mapToGlobal(QPoint(0, 0)).y() : 0;
}

}  // namespace

void SetBlank() {
    TakeRequestedAction();
    ReportLanguage = QStringLiteral("Russian");

    // Both tables are taken before the view and the list are built over them, and given back only
    // after the list window is closed.
    TakenTables tables{&ALIAS_ORG, &KONFIG};
    BrowseView view(KONFIG);
    // KONFIG's rows are stored in their numbers' order: the list shows them so.
    view.setKey(QStringLiteral("KON:BY_NOM"));
    // Row 3 holds the sum format, which has its own page, so it is kept out of the list. The tab
    // below repeats the same filter; change both together.
    view.setFilter(QStringLiteral("(KON:NOM <>3)"));
    view.addLookup(ALIAS_ORG, QStringLiteral("ALI:BY_ID"), {QStringLiteral("KON:ID")});
    BrowseList list(view);
    list.setColumns(kDefaultsFormat, {QStringLiteral("KON:NAME"), QStringLiteral("KON:ID")});
    list.addTab({.key = QStringLiteral("KON:BY_NOM"), .filter = QStringLiteral("(KON:NOM <>3)")});
    list.setForm([] { EditKonfig(); });

    Window w(Ui::SetBlank{}, kSetBlank);
    // The empty insert and remove names leave the list with changing only: the rows are a fixed
    // set.
    ListWindow lw(w, list,
                  {.list = QStringLiteral("defaults"),
                   .insert = QString(),
                   .change = QStringLiteral("change"),
                   .remove = QString()});
    auto& ui = w.ui<Ui::SetBlank>();
    QStyle* style = QApplication::style();
    ui.pickFilePath->setIcon(style->standardIcon(QStyle::SP_DirOpenIcon));
    ui.pickTemplatePath->setIcon(style->standardIcon(QStyle::SP_DirOpenIcon));
    // MainFormPage can be neither copied nor moved, so the vector holds pointers. That also keeps
    // each page at one address while it grows.
    std::vector<std::unique_ptr<MainFormPage>> formPages;
    for (const MainFormSetup& setup : MainFormSetups()) {
        formPages.push_back(std::make_unique<MainFormPage>(setup, w));
        formPages.back()->prepare();
    }
    lw.open();
    fillMissingIcons(w);

    // Start-up read the configuration once; this window reads it again, so
    // that it shows what the file holds now.
    QString filePath = getIni(QStringLiteral("FILE_NAME"), QStringLiteral("FILE_PATH"),
                              QStringLiteral(".\\"), clipRight(ProgramIniPath));
    SumFormatChars sumFormat = readSumFormat();
    showVersion(w);
    w.setText(QStringLiteral("filePath"), filePath);
    w.setText(QStringLiteral("templatePath"), TemplateFolder);
    showSumFormat(w, sumFormat);
    for (auto& page : formPages) page->opened();
    w.setSelectedRow(QStringLiteral("pages"), InfoPage);
    ui.pageStack->setCurrentIndex(InfoPage - 1);

    // The keys of the defaults list that the other lists have: no pop-up,
    // no locator, no adding or deleting.
    auto notHere = [](const Event& e) {
        return e.is(Event::AlertKey, QStringLiteral("defaults")) &&
               (e.key == Key::MouseRight || e.key == Key::Printable ||
                e.key == Key::code(Qt::Key_Insert) || e.key == Key::code(Qt::Key_Delete));
    };
    // Buttons of the other pages leave the buffers to the list's row again.
    auto backToRow = [&] {
        // SaveSumFormat leaves row 3 in KONFIG, which the list does not contain; selecting the
        // current row again replaces it before the organization is looked up.
        if (list.hasRows()) list.selectRow(list.currentRow());
        showOrganization(w, list);
    };

    for (const Event& e : w.events()) {
        if (e.is(Event::Accepted, QStringLiteral("close")) || e.is(Event::CloseRequest) ||
            e.is(Event::CloseDown))
            break;
        if (notHere(e)) continue;
        bool formPageEvent = false;
        // handle() stands on the left of || so that both pages get the event even when the first
        // has claimed it. The other way round, the second page would be skipped.
        for (auto& page : formPages) formPageEvent = page->handle(e) || formPageEvent;
        if (formPageEvent) continue;
        if (e.is(Event::NewSelection, QStringLiteral("pages"))) {
            const int page = w.selectedRow(QStringLiteral("pages"));
            // With no row selected the stack stays on the page it shows.
            if (page >= 1) ui.pageStack->setCurrentIndex(page - 1);
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("site"))) {
            QDesktopServices::openUrl(supportSite());
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("pickFilePath"))) {
            // The picker starts from the text in the entry, even if it was not accepted yet. The
            // result goes back to the entry and is written to the file only by "install".
            filePath = entryText(w, QStringLiteral("filePath"));
            PickFolder(filePath, kFilePathLength, pickerPosition(w, e.control));
            w.setText(QStringLiteral("filePath"), filePath);
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("pickTemplatePath"))) {
            // Cut to the width the program keeps, unlike the data folder, which InstallDataFolder
            // refuses when too long. The template pages copied the folder in prepare(), so they
            // stay with the one they were opened with.
            TemplateFolder =
                fitToWidth(entryText(w, QStringLiteral("templatePath")), kTemplateFolderLength);
            PickFolder(TemplateFolder, kTemplateFolderLength, pickerPosition(w, e.control));
            w.setText(QStringLiteral("templatePath"), TemplateFolder);
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("filePath"))) {
            filePath = entryText(w, QStringLiteral("filePath"));
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("templatePath"))) {
            TemplateFolder =
                fitToWidth(entryText(w, QStringLiteral("templatePath")), kTemplateFolderLength);
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("install"))) {
            // Read from the entry again, so that text typed just before pressing the button
            // counts.
            filePath = entryText(w, QStringLiteral("filePath"));
            InstallDataFolder(filePath);
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("fraction")) ||
            e.is(Event::Accepted, QStringLiteral("wholeMark"))) {
            // Only the page's copy changes here; SumFormat and row 3 wait for "saveFormat".
            sumFormat.setEntry(e.control == u"fraction" ? 1 : 2, w.text(e.control));
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("zeros")) ||
            e.is(Event::Accepted, QStringLiteral("zerosInWords"))) {
            sumFormat.setTicked(e.control == u"zeros" ? 3 : 4, w.checked(e.control));
            continue;
        }
        if (e.is(Event::Accepted, QStringLiteral("saveFormat"))) {
            // The entries are read again in case the last one was not accepted. The flags are not:
            // re-reading a cleared box would turn a character that is neither "0" nor "1" into
            // "0".
            sumFormat.setEntry(1, w.text(QStringLiteral("fraction")));
            sumFormat.setEntry(2, w.text(QStringLiteral("wholeMark")));
            SaveSumFormat(sumFormat);
            // Shows what was really kept: "ab" typed as the separator comes back as "a".
            showSumFormat(w, sumFormat);
            backToRow();
            continue;
        }
        lw.handle(e);
        // Without rows nothing is selected, so the buffer must not go on holding a row read
        // earlier.
        if (!list.hasRows()) KONFIG.clear();
        showOrganization(w, list);
    }

    // The pages store their settings from the tree views, so they close while the window still has
    // them; the tables go last, when the list no longer needs them.
    for (auto& page : formPages) page->close();
    lw.close();
    tables.release();
    ReturnOutcome(Outcome::Cancelled);
}

}  // namespace vesk
