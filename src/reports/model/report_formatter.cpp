/*
 * Sets up, fills and empties a template in memory and keeps the raw pointers between its parts
 * valid. InitFormatter prepares an empty formatter and KillFormatter takes it down; ReportInit and
 * ReportKill wrap them with the settings of a print. AddBand and AddFrame tie new parts to members
 * of this object, so they must not outlive it. Variables joins the totals held in two queues, and
 * BindVariables makes their results available by name.
 */
#include "reports/model/report_formatter.h"

#include <algorithm>

#include "platform/ini/ini.h"
#include "platform/storage/errors.h"
#include "platform/ui/dialogs.h"
#include "reports/model/dictionary.h"
#include "reports/model/local_text.h"

namespace vesk {

namespace {
const QString kBuilderSection = QStringLiteral("KeladReportBuilder");
}

// The stored value is compared without case or outer blanks. Anything but yes or no, a missing key
// included, is replaced by a default taken from ReportLanguage; once written, that choice holds
// even if the language changes later.
bool ReadMetricUnits(const QString& profile) {
    const QString file = profile.isEmpty() ? userProfileFile() : profile;
    const QString value = getIni(kBuilderSection, u"Metrics", QString(), file).trimmed().toLower();
    if (value == u"yes") return true;
    if (value == u"no") return false;
    const bool metric = !(ReportLanguage == QStringLiteral("English"));
    putIni(kBuilderSection, u"Metrics", metric ? u"Yes" : u"No", file);
    return metric;
}

ReportFormatter::ReportFormatter() = default;

ReportFormatter::~ReportFormatter() {
    // KillFormatter clears initialised_, so a formatter already killed is not taken down again.
    if (initialised_) KillFormatter();
}

int ReportFormatter::Message(int code, const QString& name) {
    const QString error =
        QStringLiteral("%1 (%2)").arg(storage::errorText()).arg(storage::errorCode());
    QString text, caption;
    switch (TemplateMessage(code)) {
        case TemplateMessage::BadDeclaration:
            caption = QStringLiteral("Недопустимая структура файла");
            text = QStringLiteral("Файл %1 не является шаблоном отчета или поврежден.").arg(name);
            break;
        // The only code that asks: it returns 1 for Yes and 0 otherwise. The other codes show
        // their text and return 0.
        case TemplateMessage::BadKeys:
            return message(QStringLiteral(
                               "Неправильный ключевой файл %1.  Произвести его переиндексацию?")
                               .arg(name),
                           QStringLiteral("Ошибка ключевого файла"), Icon::Question,
                           Button::Yes | Button::No, Button::Yes) == Button::Yes;
        case TemplateMessage::KeyRebuildFailed:
            caption = QStringLiteral("Ошибка при переиндексации ключа");
            // The two-string form of arg fills both places in one pass, so a "%1" within the error
            // or the name is not replaced.
            text = QStringLiteral("Ошибка - [%1] при переиндексации ключа %2.").arg(error, name);
            break;
        case TemplateMessage::CannotCreate:
            caption = QStringLiteral("Ошибка создания файла");
            text = QStringLiteral("Ошибка - [%1] при открытии или создании %2.").arg(error, name);
            break;
        case TemplateMessage::CannotOpenCreated:
            caption = QStringLiteral("Ошибка открытия файла");
            text = QStringLiteral("Ошибка - [%1] при открытии созданного файла [%2].")
                       .arg(error, name);
            break;
        case TemplateMessage::LoadFailed:
            caption = QStringLiteral("Ошибка загрузки файла");
            text = QStringLiteral("Ошибка при загрузке файла %1. Ошибка - [%2].").arg(name, error);
            break;
        case TemplateMessage::CannotOpen:
            caption = QStringLiteral("Ошибка доступа к файлу");
            text = QStringLiteral("Невозможно открыть файл %1. Ошибка - [%2].").arg(name, error);
            break;
        case TemplateMessage::SaveFailed:
            caption = QStringLiteral("Ошибка сохранения файла");
            text = QStringLiteral("Ошибка - [%1] при сохранении шаблона %2. Шаблон не изменен.")
                       .arg(error, name);
            break;
        default:
            caption = QStringLiteral("Ошибка");
            text = QStringLiteral("%1: %2").arg(name, error);
            break;
    }
    message(text, caption, Icon::Exclamation, Button::OK);
    return 0;
}

void ReportFormatter::InitFormatter() {
    if (initialised_) KillFormatter();
    BANDS.clear();
    OBJECTS.clear();
    SELOBJECTS.clear();
    FONT = ReportFont{};
    TOOLALIGNH = std::make_unique<ToolButtonGroup>();
    TOOLALIGNV = std::make_unique<ToolButtonGroup>();
    TOOLBORDERS = std::make_unique<ToolButtonGroup>();
    TOOLALIGNH->Init();
    TOOLALIGNV->Init();
    TOOLBORDERS->Init();
    BUFFEROBJECT = std::make_unique<ReportFrame>();
    BUFFEREMPTY = 1;
    SAVEOBJECT = std::make_unique<ReportFrame>();
    DEFAULTOBJECT = std::make_unique<ReportFrame>();
    PAGEID = 1;
    USERVARIABLES.clear();
    LEVELQUEUE.clear();

    MetricUnits = ReadMetricUnits();
    // In units of 0.5 mm, 420 by 594 is 210 by 297 mm (A4), and a margin of 40 is 20 mm. In units
    // of 1/48 inch, 408 by 528 is 8.5 by 11 inches (Letter), and 36 is 0.75 inch.
    if (MetricUnits) {
        PAPERWIDTH = 420;
        PAPERHEIGHT = 594;
        LEFTINDENT = 40;
        RIGHTINDENT = 30;
        TOPINDENT = 20;
        BOTTOMINDENT = 20;
    } else {
        PAPERWIDTH = 408;
        PAPERHEIGHT = 528;
        LEFTINDENT = 36;
        RIGHTINDENT = 24;
        TOPINDENT = 24;
        BOTTOMINDENT = 24;
    }
    DESKTOP.Init();
    DESKTOP.WIDTH = PAPERWIDTH;
    DESKTOP.HEIGHT = PAPERHEIGHT;

    // The surface opens with the first live formatter and closes with the last.
    LAYOUT.surface = MeasuringSurface::acquire(ReportLanguage == QStringLiteral("Russian"));
    LAYOUT.metric = MetricUnits;
    // These frames do not go through AddFrame, which sets LAYOUT for the frames of a band, so they
    // get it here.
    for (ReportFrame* f : {BUFFEROBJECT.get(), SAVEOBJECT.get(), DEFAULTOBJECT.get()})
        f->LAYOUT = &LAYOUT;

    PRINTPREVIEWQUEUE.clear();
    RESPONSE = 2;
    initialised_ = true;
}

// Observers go before what they point to: the selection before the frames, the frames before their
// bands, and the surface after the frames that reach it through LAYOUT. It also runs on a
// formatter never initialised, since ReportKill calls it unconditionally; hence the null checks on
// the tool groups.
void ReportFormatter::KillFormatter() {
    TABLES.reset();
    SELOBJECTS.clear();
    OBJECTS.clear();
    BANDS.clear();
    FONT = ReportFont{};
    if (TOOLALIGNH) TOOLALIGNH->Kill();
    if (TOOLALIGNV) TOOLALIGNV->Kill();
    if (TOOLBORDERS) TOOLBORDERS->Kill();
    TOOLALIGNH.reset();
    TOOLALIGNV.reset();
    TOOLBORDERS.reset();
    BUFFEROBJECT.reset();
    SAVEOBJECT.reset();
    DEFAULTOBJECT.reset();
    // Totals are owned once, by USERVARIABLES or by their dictionary entry.
    USERVARIABLES.clear();
    LEVELQUEUE.clear();
    PRINTPREVIEWQUEUE.clear();
    LAYOUT.surface.reset();
    initialised_ = false;
}

void ReportFormatter::ReportInit() {
    InitFormatter();
    // InitFormatter does not touch the print settings that follow, apart from RESPONSE, so values
    // from an earlier run are reset here.
    PRINTPREVIEWFLAG = 1;
    USERVARIABLES2.clear();
    COPIES = 1;
    PARITYOPTION = 1;
    PAGERANGES.clear();
    RESPONSE = 2;
    TOTALOFPAGES = QStringLiteral("#??#");
}

void ReportFormatter::ReportKill() {
    USERVARIABLES2.clear();
    PAGERANGES.clear();
    KillFormatter();
}

// The band's constructor ran before its parent was known, so the rectangle's parent is set here as
// well. Bands live on the heap, so the returned reference stays valid while BANDS grows.
ReportBand& ReportFormatter::AddBand(std::unique_ptr<ReportBand> band) {
    band->PARENTCONTROL = &DESKTOP;
    band->RECTANGLE->PARENTCONTROL = &DESKTOP;
    band->PAPERWIDTH = &PAPERWIDTH;
    band->REPORTFONT = &FONT;
    BANDS.push_back(std::move(band));
    return *BANDS.back();
}

ReportBand& ReportFormatter::AddBand(BandType type) {
    auto band = std::make_unique<ReportBand>();
    band->BANDTYPE = std::uint8_t(type);
    // Ids count from 1 in the order of adding; the other overload keeps the id the band came with.
    band->BANDID = std::int32_t(BANDS.size()) + 1;
    return AddBand(std::move(band));
}

ReportFrame& ReportFormatter::AddFrame(ReportBand& band, std::unique_ptr<ReportFrame> frame) {
    // PARENTBAND is what ties a frame to its band: FramesOf selects by it, and OBJECTS holds the
    // frames of all bands together.
    frame->PARENTBAND = &band;
    frame->PARENTCONTROL = band.RECTANGLE.get();
    frame->LAYOUT = &LAYOUT;
    OBJECTS.push_back(std::move(frame));
    return *OBJECTS.back();
}

ReportFrame& ReportFormatter::AddFrame(ReportBand& band) {
    return AddFrame(band, std::make_unique<ReportFrame>());
}

ReportTotal& ReportFormatter::AddUserVariable(std::unique_ptr<ReportTotal> total) {
    // Read before total is moved from. With keys 5, 3, 3 in the queue, a new 3 goes to the end and
    // a new 4 goes before the first 3.
    const std::int32_t key = total->RESETON;
    // Highest first; equal keys keep the order they came in.
    auto at = std::find_if(USERVARIABLES.begin(), USERVARIABLES.end(),
                           [key](const UserVariable& v) { return v.SORTFIELD < key; });
    at = USERVARIABLES.insert(at, UserVariable{key, std::move(total)});
    return *at->USERVARIABLE;
}

ReportBand* ReportFormatter::BandById(std::int32_t id) const {
    for (const auto& b : BANDS)
        if (b->BANDID == id) return b.get();
    return nullptr;
}

std::vector<ReportFrame*> ReportFormatter::FramesOf(const ReportBand& band) const {
    std::vector<ReportFrame*> frames;
    for (const auto& f : OBJECTS)
        if (f->PARENTBAND == &band) frames.push_back(f.get());
    return frames;
}

// The pointers only observe and are valid until their totals are removed, for instance by
// ClearTemplate. Dictionary entries without a variable are skipped.
std::vector<ReportTotal*> ReportFormatter::Variables() const {
    std::vector<ReportTotal*> all;
    for (const UserVariable& v : USERVARIABLES) all.push_back(v.USERVARIABLE.get());
    for (const LevelEntry& e : LEVELQUEUE)
        if (e.USERVARIABLE) all.push_back(e.USERVARIABLE);
    return all;
}

// Unlike KillFormatter, this keeps the tool groups, the spare frames and the layout, so the
// formatter can be filled again without InitFormatter.
void ReportFormatter::ClearTemplate() {
    SELOBJECTS.clear();
    SELECTEDTYPE = 0;
    OBJECTS.clear();
    BANDS.clear();
    USERVARIABLES.clear();
    ClearCalculatedFields(*this);
}

void ReportFormatter::NewTemplate() {
    ClearTemplate();
    PAGEID = 1;
    FILENAME.clear();
    REPORTNAME = LocalText(QStringLiteral("New Report"), QStringLiteral("Новый отчет"),
                           QStringLiteral("NewReport"), QStringLiteral("DeskTop"));
    FILTER.clear();
    LEFTINDENT = 40;
    RIGHTINDENT = 30;
    TOPINDENT = 20;
    BOTTOMINDENT = 20;
    // An empty new template does not count as changed.
    MODIFIEDFLAG = 0;
}

void ReportFormatter::BindVariables() const {
    for (ReportTotal* t : Variables()) {
        QString name = t->FIELDNAME.trimmed();
        if (name.isEmpty()) continue;
        // The lambda holds the pointer and reads RESULT on each call, so a total that changes
        // needs no new binding. The totals must therefore outlive the scope: do not clear the
        // template while a FormatterScope on it is alive.
        bindVariable(name, [t] { return Value(t->RESULT); });
    }
}

}  // namespace vesk
