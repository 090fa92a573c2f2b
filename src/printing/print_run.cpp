#include "printing/print_run.h"

#include <cmath>

#include "data/globals.h"
#include "data/standard_message.h"
#include "data/table_use.h"
#include "data/upgrade.h"
#include "platform/expr/evaluate.h"
#include "platform/fiber/thread_local.h"
#include "platform/storage/errors.h"
#include "platform/storage/open_mode.h"
#include "platform/storage/read_scope.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "reports/built_in.h"
#include "reports/local_text.h"
#include "reports/preview.h"
#include "reports/print_report.h"
#include "reports/template_file.h"
#include "printing/print_org.h"
#include "printing/print_registers.h"
#include "printing/print_treb.h"
#include "printing/print_vesk.h"
#include "printing/view_order.h"
#include "platform/fiber/procedures.h"

namespace vesk {

namespace {

constexpr int kFileNameWidth = 144;
const QString kManagerSection = QStringLiteral("ReportManager");

}  // namespace

std::vector<RunEntry> FieldEntries(RunTableBase& t, const QString& prefix,
                                   std::span<const RunField> fields, int level) {
    std::vector<RunEntry> out;
    out.reserve(fields.size());
    for (const RunField& f : fields) {
        const QString name = QString::fromUtf8(f.name);
        out.push_back({QString::fromUtf8(f.caption), 5, level, prefix + u':' + name,
                       QString::fromUtf8(f.picture), t.field(name)});
    }
    return out;
}

QString DescriptionText(const std::vector<RunEntry>& entries) {
    QString text;
    for (const RunEntry& e : entries)
        text += QStringLiteral("%1|%2|%3|%4|%5|")
                    .arg(e.caption)
                    .arg(e.icon)
                    .arg(e.level)
                    .arg(e.name, e.picture);
    return text;
}

std::optional<Value> RequiredKeyValue(const QString& filter,
                                      const std::function<bool(const QString&)>& isKeyField,
                                      const std::function<bool(const QString&)>& isStable) {
    for (const RequiredEquality& e : requiredEqualities(filter)) {
        // Equality compares alike either way round.
        for (const auto& [key, other] : {std::pair{&e.left, &e.right}, std::pair{&e.right, &e.left}}) {
            if (key->name.isEmpty() || !isKeyField(key->name)) continue;
            if (other->name.isEmpty()) return other->constant;
            if (!isStable(other->name)) continue;
            if (std::optional<Value> v = boundValue(other->name)) return v;
        }
    }
    return std::nullopt;
}

std::optional<qint64> IntegerFieldValue(const Value& v, storage::FieldType type) {
    qint64 low = 0, high = 0;
    switch (type) {
        case storage::FieldType::Byte: high = 255; break;
        case storage::FieldType::Short: low = -32768; high = 32767; break;
        case storage::FieldType::UShort: high = 65535; break;
        case storage::FieldType::Long: low = -2147483648LL; high = 2147483647; break;
        case storage::FieldType::ULong:
        case storage::FieldType::Date: high = 4294967295LL; break;
        default: return std::nullopt;
    }
    // An integer field's value is an integer, so the language compares it
    // with `v` as a number: a blank as 0, a real as a real, a decimal or a
    // text as a decimal.
    std::optional<qint64> n;
    switch (v.kind()) {
        case Value::Kind::Blank: n = 0; break;
        case Value::Kind::Int: n = v.toInt(); break;
        case Value::Kind::Real: {
            const double d = v.toDouble();
            if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
                n = qint64(d);
            break;
        }
        case Value::Kind::Decimal:
        case Value::Kind::String: {
            const Decimal d = v.toDecimal();
            if (d.isOverflow()) break;
            const qint64 whole = d.toInt64();
            if ((Decimal(whole) <=> d) == 0) n = whole;
            break;
        }
    }
    if (n && (*n < low || *n > high)) return std::nullopt;
    return n;
}

// ---- The run's tables ---------------------------------------------------------

ValueGetter RunTableBase::field(const QString& name) {
    storage::TableBase* t = &table();
    const storage::FieldRef ref = t->findField(name);
    return [t, ref] { return t->value(ref); };
}

bool RunTableBase::open(QString* fileNameVariable) {
    if (opened_) return true;
    storage::TableBase& t = table();
    if (fileNameVariable) UpgradeFile(t, *fileNameVariable, false);
    OpenTable(t);
    opened_ = t.isOpen();
    return opened_;
}

void RunTableBase::close() {
    if (!opened_) return;
    table().close();
    opened_ = false;
}

// ---- The frame ----------------------------------------------------------------

PrintRun::PrintRun(QString kind) : kind_(std::move(kind)) {
    ReportInit();
    // Every run takes the design flag, so a later run started without it prints.
    designMode_ = ReportDesignMode;
    ReportDesignMode = 0;
    chosenFile_ = ChosenReportFile.left(kChosenReportFileWidth);
    chosenPath_ = ChosenReportPath.left(kChosenReportPathWidth);
}

PrintRun::~PrintRun() {
    CloseView();
    ReleaseTables();
    ReportKill();
}

QString PrintRun::TemplatePath(const QString& folder, const QString& file) {
    const QString path = clipRight(folder);
    const QString name = clipRight(file);
    if (path.trimmed().isEmpty() || name.trimmed().isEmpty()) return name;
    if (path.endsWith(u'\\') || path.endsWith(u'/')) return path + name;
    return path + u'\\' + name;
}

int PrintRun::Run() {
    outcome_ = 2;
    {
        BindScope scope;
        ReportLanguage = QStringLiteral("Russian");
        if (designMode_)
            DesignRoutine();
        else if (MayPrint())
            PrintRoutine();
        // The view goes before the tables it reads.
        CloseView();
        ReleaseTables();
        bound_.clear();
    }
    ActionOutcome.get() = outcome_ == 1 ? Outcome::Completed : Outcome::Cancelled;
    return outcome_;
}

bool PrintRun::OpenTables() {
    for (auto& [t, name] : Tables()) {
        if (!t->open(name)) return false;
        opened_.push_back(t);
    }
    return true;
}

void PrintRun::ReleaseTables() {
    for (RunTableBase* t : opened_) t->close();
    opened_.clear();
}

void PrintRun::BindNames() {
    bound_.clear();
    for (RunEntry& e : Entries()) {
        if (!e.get || e.name.isEmpty()) continue;
        bindVariable(e.name, std::move(e.get));
        bound_.emplace_back(e.name, bindingHandle(e.name));
    }
    BindExtra();
}

bool PrintRun::LoadTemplate() {
    if (!OpenReportFiles(*this, storage::SharedReadOnly)) return false;
    const bool loaded = LoadReport(*this);
    CloseReportFiles(*this);
    return loaded;
}

void PrintRun::PrintRoutine() {
    LEVELSTRING = DescriptionText(Entries());
    PRINTPREVIEWFLAG = PreviewBeforePrint ? 1 : 0;
    REPORTTYPE = kind_;
    SEARCHPATH = chosenPath_;
    const QString path = TemplatePath(chosenPath_, chosenFile_);
    if (path.size() > kFileNameWidth) {
        // A cut name would open another file.
        StandardMessage(int(TemplateMessage::CannotOpen), path);
        return;
    }
    FILENAME = path;
    if (!OpenTables()) return;
    unbindAll();
    BindNames();
    if (!LoadTemplate()) return;
    if (REPORTTYPE.trimmed().compare(kind_, Qt::CaseInsensitive) != 0) {
        beep();
        const QString text =
            clipRight(FILENAME) +
            LocalText(QStringLiteral(" File contain report of type \""),
                      QStringLiteral(" Файл содержит отчет вида \""),
                      QStringLiteral("ReportTypeWarning1"), kManagerSection) +
            clipRight(REPORTTYPE) +
            LocalText(QStringLiteral("\". Required report type: \""),
                      QStringLiteral("\". Требуемый вид отчета: \""),
                      QStringLiteral("ReportTypeWarning2"), kManagerSection) +
            kind_ + QStringLiteral("\"!");
        message(text,
                LocalText(QStringLiteral("Different report type"),
                          QStringLiteral("Другой вид отчета"), QStringLiteral("ReportTypeCaption"),
                          kManagerSection),
                Icon::Stop, Button::OK);
        return;
    }
    // The view counts its records when it opens.
    MAXPROCESSEDRECORDS = 0;
    PrintLoaded();
    outcome_ = RESPONSE;
}

void PrintRun::PrintLoaded() {
    PrintReport(*this);
}

void PrintRun::DesignRoutine() {
    if (DesignerThread != 0) return;  // another designer is open
    DesignerThread = currentThread();
    struct Clear {
        ~Clear() { DesignerThread = 0; }
    } clearOnExit;
    BindNames();
    LEVELSTRING = DescriptionText(Entries());
    SEARCHPATH = chosenPath_;
    FILENAME = TemplatePath(chosenPath_, chosenFile_).left(kFileNameWidth);
    if (!FILENAME.trimmed().isEmpty()) {
        // A template that did not load whole is not opened under its name.
        if (!LoadTemplate()) return;
        if (REPORTTYPE.trimmed().compare(kind_, Qt::CaseInsensitive) != 0) {
            const QString text = QStringLiteral("Файл ") + clipRight(FILENAME) +
                                 QStringLiteral(" содержит отчет вида \"") + clipRight(REPORTTYPE) +
                                 QStringLiteral("\". Хотите ли Вы изменить вид отчета на \"") +
                                 kind_ + QStringLiteral("\"?");
            if (message(text, QStringLiteral("Другой вид отчета"), Icon::Stop,
                        Button::Yes | Button::Cancel, Button::Cancel) != Button::Yes)
                return;
            REPORTTYPE = kind_;
        }
    } else {
        REPORTTYPE = kind_;
        REPORTNAME = LocalText(QStringLiteral("New report"), QStringLiteral("Новый отчет"),
                               QStringLiteral("NewReportName"), QStringLiteral("Report Manager"));
    }
    DesignReport(*this);
    outcome_ = RESPONSE;
}

// ---- The engine's calls -------------------------------------------------------

void PrintRun::Preview() {
    madePages_ = PRINTPREVIEWQUEUE;
    const int answer = PreviewReport(PRINTPREVIEWQUEUE, 1, 0, 1, 1, 0, 1, 0, QString());
    if (answer == 1)
        PrintPreviewed();
    else
        RESPONSE = 1;  // seen and closed
}

int PrintRun::Message(int code, const QString& text) {
    // A template that cannot be opened ends the print, never the program:
    // the standard messages that end it are said plainly instead.
    switch (code) {
        case 1: case 2: case 3: case 4: case 5: case 22:
            return ReportFormatter::Message(code, text);
        default:
            return StandardMessage(code, text);
    }
}

void PrintRun::OpenTheView() {
    RunTableBase& main = *opened_.front();
    const storage::Key key = main.table().key(MainKey());
    const QStringList order = SplitOrder(ORDER);
    selection_.clear();
    nextSelected_ = 0;
    main.forgetKept();
    {
        // One read of each file for the whole selection: the records as
        // they stood together, and other stations wait only while it lasts.
        storage::ReadScope reads;
        if (!RestrictView(main.table(), key)) main.table().setKey(key);
        selectionError_ = ReadSelection(order);
        storage::endSharedReads();
    }
    // The progress counts what the print will show, not the whole table.
    MAXPROCESSEDRECORDS = quint32(selection_.size());
}

int PrintRun::ReadSelection(const QStringList& order) {
    RunTableBase& main = *opened_.front();
    SortedView sorted(int(order.size()));
    std::vector<Value> values(size_t(order.size()));
    int rc;
    while ((rc = ReadSelected([this] { return ReadView(); })) == kRecordRead) {
        main.keep();
        // A sort expression in error sorts as blank; the group break of the
        // same expression asks the user when the record prints.
        for (qsizetype i = 0; i < order.size(); ++i) {
            const Evaluation e = evaluate(order[i]);
            values[size_t(i)] = e.ok() ? e.value : Value();
        }
        sorted.add(values.data());
    }
    if (rc == kEndOfData) rc = 0;
    // A sorted view that could not be read whole prints nothing of it: the
    // records would come in an order that is not the template's.
    if (rc != 0 && !order.isEmpty()) {
        main.forgetKept();
        return rc;
    }
    sorted.sort();
    selection_.reserve(size_t(sorted.size()));
    for (qsizetype i = 0; i < sorted.size(); ++i) selection_.push_back(sorted.record(i));
    return rc;
}

void PrintRun::CloseTheView() {
    selection_ = {};
    nextSelected_ = 0;
    if (!opened_.empty()) opened_.front()->forgetKept();
    restrictedTo_.reset();
}

bool PrintRun::RestrictView(storage::TableBase& main, const storage::Key& key) {
    restrictedTo_.reset();
    pastRestriction_ = false;
    const QString filter = FILTER.trimmed();
    if (filter.isEmpty() || !key.isValid() || key.decl().fields.size() != 1) return false;
    const QString keyName = main.prefix() + u':' + key.decl().fields.front();
    // A name counts only while it still stands for what the run bound: a
    // template's own variable of the same name hides it during the print.
    const auto boundByRun = [this](const QString& name, const auto& accept) {
        const std::shared_ptr<const void> now = bindingHandle(name);
        if (!now) return false;
        for (const auto& [boundName, binding] : bound_)
            if (binding == now && accept(boundName)) return true;
        return false;
    };
    const QStringList stable = StableNames();
    const std::optional<Value> value = RequiredKeyValue(
        filter,
        [&](const QString& name) {
            return boundByRun(name, [&](const QString& n) {
                return n.compare(keyName, Qt::CaseInsensitive) == 0;
            });
        },
        [&](const QString& name) {
            return boundByRun(name, [&](const QString& n) {
                return stable.contains(n, Qt::CaseInsensitive);
            });
        });
    if (!value) return false;
    const storage::FieldRef field = main.findField(key.decl().fields.front());
    if (!field.isValid()) return false;
    const std::optional<qint64> n = IntegerFieldValue(*value, main.field(field.field).type);
    if (!n) return false;
    main.clear();
    main.setValue(field, Value(*n));
    if (main.setAtValue(key) != storage::NoError) return false;
    restrictedTo_ = n;
    keyField_ = field;
    return true;
}

int PrintRun::ReadView() {
    storage::TableBase& main = opened_.front()->table();
    if (!restrictedTo_) return main.next();
    if (pastRestriction_) return storage::RecordNotAvailable;
    const int rc = main.next();
    if (rc == storage::NoError && main.value(keyField_).toInt() != *restrictedTo_) {
        pastRestriction_ = true;
        return storage::RecordNotAvailable;
    }
    return rc;
}

int PrintRun::ReadSelected(const std::function<int()>& read) {
    const QString filter = FILTER.trimmed();
    for (;;) {
        const int rc = read();
        if (rc == storage::RecordNotAvailable) return kEndOfData;
        if (rc != storage::NoError) return rc;
        Join();
        if (!filter.isEmpty()) {
            const Evaluation e = evaluate(filter);
            if (!e.ok() || !e.value.isTrue()) continue;
        }
        Computed();
        return kRecordRead;
    }
}

void PrintRun::NextRecord() {
    if (nextSelected_ >= selection_.size()) {
        FETCHERRORCODE = selectionError_ != 0 ? selectionError_ : kEndOfData;
        return;
    }
    opened_.front()->useKept(selection_[nextSelected_++]);
    Join();
    Computed();
    FETCHERRORCODE = kRecordRead;
}

void PrintRun::Lookup(RunTableBase& t, const QString& key) {
    if (t.table().get(t.table().key(key)) != storage::NoError) t.table().clear();
}

void PrintRun::TakeRecord() {
    for (RunTableBase* t : opened_) t->take();
    TakeOwn();
}

void PrintRun::UseCurrent() {
    for (RunTableBase* t : opened_) t->useCurrent();
    UseCurrentOwn();
}

void PrintRun::UsePrevious() {
    for (RunTableBase* t : opened_) t->usePrevious();
    UsePreviousOwn();
}

void registerPrintRuns() {
    registerProcedure(QStringLiteral("Print:Vesk"), PrintVesk);
    registerProcedure(QStringLiteral("Print:Treb"), PrintTreb);
    registerProcedure(QStringLiteral("Print:VE:Reestr"), PrintVeReestr);
    registerProcedure(QStringLiteral("Print:TR:Reestr"), PrintTrReestr);
    registerProcedure(QStringLiteral("Print:Org"), PrintOrg);
}

}  // namespace vesk
