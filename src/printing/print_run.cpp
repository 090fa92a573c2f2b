/*
 * Takes one print from the chosen template to its outcome, for classes that supply the tables,
 * names and joins. Run either opens the designer or goes through PrintRoutine: open the tables,
 * bind the names, load the template, check its kind, print. During the print, OpenTheView gathers
 * the selected main records into a SortedView, NextRecord unpacks them one by one into the live
 * buffer, and CloseTheView drops the view. The first table in opened_ is the main one throughout,
 * so the order given by Tables() matters.
 */
#include "printing/print_run.h"

#include <cmath>
#include <cstring>
#include <type_traits>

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
#include "printing/view_order.h"
#include "reports/engine/built_in.h"
#include "reports/engine/print_report.h"
#include "reports/file/template_file.h"
#include "reports/model/local_text.h"
#include "reports/preview/preview.h"

namespace vesk {

namespace {

constexpr int kFileNameWidth = 144;
const QString kManagerSection = QStringLiteral("ReportManager");

}  // namespace

std::vector<RunEntry> FieldEntries(RunTableBase& t, const QString& prefix, int level,
                                   const QStringList& leftOut) {
    std::vector<RunEntry> out;
    const storage::TableBase& table = t.table();
    for (int i = 0; i < table.fieldCount(); ++i) {
        const storage::FieldDecl& f = table.field(i);
        // A field without a caption is not offered to templates at all.
        if (f.caption.isEmpty() || leftOut.contains(f.label)) continue;
        const QString name = prefix + u':' + f.label;
        if (f.dim == 1) {
            out.push_back({f.caption, 5, level, name, f.picture, t.field(f.label)});
            continue;
        }
        // An array becomes a heading followed by its elements, numbered from 1. Label SUM with
        // dimension 3, prefix VES and level 2 gives the heading "VES:SUM[?]" at level -2, then
        // VES:SUM_1 to VES:SUM_3 at level 3. The heading has no getter and is therefore not bound.
        out.push_back({f.caption, 1, -level, name + QStringLiteral("[?]"), QString(), {}});
        for (int e = 1; e <= f.dim; ++e) {
            const QString element = QStringLiteral("%1_%2").arg(f.label).arg(e);
            out.push_back(
                {f.caption, 5, level + 1, prefix + u':' + element, f.picture, t.field(element)});
        }
    }
    return out;
}

// Every entry yields five parts, each closed by a bar, with nothing between entries: caption X,
// icon 5, level 2, name N and picture @d6 give "X|5|2|N|@d6|".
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

// Finds a value that the filter demands of the key field, so that the view can read just the
// records with it. The first usable equality wins. An empty result means the filter offers none,
// and the caller then reads the whole table.
std::optional<Value> RequiredKeyValue(const QString& filter,
                                      const std::function<bool(const QString&)>& isKeyField,
                                      const std::function<bool(const QString&)>& isStable) {
    for (const RequiredEquality& e : requiredEqualities(filter)) {
        // Equality compares alike either way round.
        for (const auto& [key, other] :
             {std::pair{&e.left, &e.right}, std::pair{&e.right, &e.left}}) {
            if (key->name.isEmpty() || !isKeyField(key->name)) continue;
            if (other->name.isEmpty()) return other->constant;
            // The value is taken once, before any record is read, so a name whose value changes
            // from record to record cannot serve.
            if (!isStable(other->name)) continue;
            if (std::optional<Value> v = boundValue(other->name)) return v;
        }
    }
    return std::nullopt;
}

// Turns a filter's value into one that an integer field can hold, or gives nothing when no field
// value could equal it or the type is not handled. For a Byte field, 5.0 gives 5, while 5.5 and
// 300 give nothing. The caller then falls back to reading the whole table with the filter.
std::optional<qint64> IntegerFieldValue(const Value& v, storage::FieldType type) {
    qint64 low = 0, high = 0;
    switch (type) {
        case storage::FieldType::Byte:
            high = 255;
            break;
        case storage::FieldType::Short:
            low = -32768;
            high = 32767;
            break;
        case storage::FieldType::UShort:
            high = 65535;
            break;
        case storage::FieldType::Long:
            low = -2147483648LL;
            high = 2147483647;
            break;
        case storage::FieldType::ULong:
        case storage::FieldType::Date:
            high = 4294967295LL;
            break;
        default:
            return std::nullopt;
    }
    // An integer field's value is an integer, so the language compares it
    // with `v` as a number: a blank as 0, a real as a real, a decimal or a
    // text as a decimal.
    std::optional<qint64> n;
    switch (v.kind()) {
        case Value::Kind::Blank:
            n = 0;
            break;
        case Value::Kind::Int:
            n = v.toInt();
            break;
        case Value::Kind::Real: {
            const double d = v.toDouble();
            // Below 2 to the power 53 a whole double stands for exactly one integer; from there on
            // neighbouring integers can share one, so larger values are not used.
            if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
                n = qint64(d);
            break;
        }
        case Value::Kind::Decimal:
        case Value::Kind::String: {
            const Decimal d = v.toDecimal();
            if (d.isOverflow()) break;
            const qint64 whole = d.toInt64();
            // Comparing the integer with the original shows whether a fraction was lost: 12.5 does
            // not equal its integer form, so it gives nothing.
            if ((Decimal(whole) <=> d) == 0) n = whole;
            break;
        }
    }
    if (n && (*n < low || *n > high)) return std::nullopt;
    return n;
}

// ---- The run's tables ---------------------------------------------------------

ValueGetter RunTableBase::field(const QString& name) {
    // The name is looked up once, here, and the getter reads the live buffer at each call. It
    // holds a plain pointer, so it must not be called after the table is gone.
    storage::TableBase* t = &table();
    const storage::FieldRef ref = t->findField(name);
    return [t, ref] { return t->value(ref); };
}

// A table this object has already opened is not opened twice. The file is upgraded before opening,
// and only when a file name variable is given; success is judged by whether the table is open
// afterwards.
bool RunTableBase::open(QString* fileNameVariable) {
    if (opened_) return true;
    storage::TableBase& t = table();
    if (fileNameVariable) UpgradeFile(t, *fileNameVariable, false);
    OpenTable(t);
    opened_ = t.isOpen();
    return opened_;
}

void RunTableBase::close() {
    // Only what open() opened is closed, so a second call does nothing.
    if (!opened_) return;
    table().close();
    opened_ = false;
}

namespace {

// pack and unpack copy a Decimal byte by byte, which the language allows only for trivially
// copyable types.
static_assert(std::is_trivially_copyable_v<Decimal>);

// Calls `use` with element `e` of a field at `field`, as the record holds it.
template <class Use>
void withElement(storage::FieldType type, void* field, int e, Use&& use) {
    using T = storage::FieldType;
    // There is no default branch: a field type without a case here would be passed over by both
    // pack and unpack, and its value would not survive the view.
    switch (type) {
        case T::Byte:
            use(static_cast<quint8*>(field)[e]);
            break;
        case T::Short:
            use(static_cast<qint16*>(field)[e]);
            break;
        case T::UShort:
            use(static_cast<quint16*>(field)[e]);
            break;
        case T::Long:
            use(static_cast<qint32*>(field)[e]);
            break;
        case T::ULong:
        case T::Date:
            use(static_cast<quint32*>(field)[e]);
            break;
        case T::Real:
            use(static_cast<double*>(field)[e]);
            break;
        case T::Decimal:
            use(static_cast<Decimal*>(field)[e]);
            break;
        case T::String:
        case T::CString:
            use(static_cast<QString*>(field)[e]);
            break;
        case T::Blob:
            use(static_cast<QByteArray*>(field)[e]);
            break;
    }
}

// Calls `use` with every element of every field of the live buffer.
template <class Use>
void forEachElement(storage::TableBase& t, Use&& use) {
    void* record = t.recordBuffer();
    // Fields are visited in layout order and array elements in index order. The packed bytes carry
    // no names or types, so unpack depends on walking exactly the same sequence.
    for (const storage::FieldDecl& f : t.layout().fields) {
        void* field = f.address(record);
        for (int e = 0; e < f.dim; ++e) withElement(f.type, field, e, use);
    }
}

void appendBytes(QByteArray& out, const void* bytes, qsizetype size) {
    out.append(static_cast<const char*>(bytes), size);
}

// Advances the view past the bytes it copied, so successive calls read successive values. The view
// must still hold at least `size` bytes.
void takeBytes(QByteArrayView& in, void* bytes, qsizetype size) {
    std::memcpy(bytes, in.data(), size_t(size));
    in = in.sliced(size);
}

}  // namespace

// Numbers as they lie in memory, texts and blobs by their length: the bytes
// are read back by the same program while it prints.
void RunTableBase::pack(QByteArray& out) {
    out.clear();
    forEachElement(table(), [&out](auto& v) {
        using V = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<V, QString> || std::is_same_v<V, QByteArray>) {
            // The length counts characters, not bytes. "AB" in a QString takes 4 bytes of length
            // and 4 of text, in a QByteArray 4 and 2.
            const qint32 size = qint32(v.size());
            appendBytes(out, &size, sizeof size);
            appendBytes(out, v.constData(), size * qsizetype(sizeof(*v.constData())));
        } else {
            appendBytes(out, &v, sizeof v);
        }
    });
}

void RunTableBase::unpack(QByteArrayView record) {
    forEachElement(table(), [&record](auto& v) {
        using V = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<V, QString> || std::is_same_v<V, QByteArray>) {
            qint32 size = 0;
            takeBytes(record, &size, sizeof size);
            // Makes room before the copy. The non-const data() below also detaches the value, so
            // another copy sharing its storage is not overwritten.
            v.resize(size);
            takeBytes(record, v.data(), size * qsizetype(sizeof(*v.data())));
        } else {
            takeBytes(record, &v, sizeof v);
        }
    });
}

// ---- The frame ----------------------------------------------------------------

PrintRun::PrintRun(QString kind) : kind_(std::move(kind)) {
    // Paired with ReportKill in the destructor.
    ReportInit();
    // Every run takes the design flag, so a later run started without it prints.
    designMode_ = ReportDesignMode;
    ReportDesignMode = 0;
    // The run keeps its own copy of the chosen template, so a later choice does not affect it.
    chosenFile_ = ChosenReportFile.left(kChosenReportFileWidth);
    chosenPath_ = ChosenReportPath.left(kChosenReportPathWidth);
}

PrintRun::~PrintRun() {
    // The view goes first because it reads the tables, and the engine is shut down last. After a
    // normal Run the list of open tables is already empty; these calls cover a run that ended
    // otherwise.
    CloseView();
    ReleaseTables();
    ReportKill();
}

QString PrintRun::TemplatePath(const QString& folder, const QString& file) {
    const QString path = clipRight(folder);
    const QString name = clipRight(file);
    // A blank folder gives the bare file name, and a blank file name is returned without the
    // folder, so that callers can still see that no template was chosen. Otherwise "C:\T" and "a"
    // give "C:\T\a", with no second separator when the folder already ends in one.
    if (path.trimmed().isEmpty() || name.trimmed().isEmpty()) return name;
    if (path.endsWith(u'\\') || path.endsWith(u'/')) return path + name;
    return path + u'\\' + name;
}

int PrintRun::Run() {
    // Starts as cancelled, so every early return in the routines below counts as a cancel without
    // having to say so.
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
        // On a failure the tables opened so far stay in opened_, and Run closes them through
        // ReleaseTables.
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
        // Headings have no getter or no name and are only there for the description.
        if (!e.get || e.name.isEmpty()) continue;
        bindVariable(e.name, std::move(e.get));
        // The handle is kept beside the name so that RestrictView can later tell whether the name
        // still refers to this binding.
        bound_.emplace_back(e.name, bindingHandle(e.name));
    }
    BindExtra();
}

bool PrintRun::LoadTemplate() {
    if (!OpenReportFiles(*this, storage::SharedReadOnly)) return false;
    const bool loaded = LoadReport(*this);
    // The template's files are closed whether or not loading succeeded, before the result is
    // returned.
    CloseReportFiles(*this);
    return loaded;
}

void PrintRun::PrintRoutine() {
    LEVELSTRING = DescriptionText(Entries());
    PRINTPREVIEWFLAG = PreviewBeforePrint ? 1 : 0;
    // Set before loading; the check below compares whatever the variable holds afterwards with
    // this run's kind.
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
    // Names left from before are removed first, so the template sees only what this run binds.
    unbindAll();
    BindNames();
    if (!LoadTemplate()) return;
    // Case and surrounding blanks do not matter. A template of another kind may use names that
    // this run does not bind, so it is refused and the outcome stays cancelled.
    if (REPORTTYPE.trimmed().compare(kind_, Qt::CaseInsensitive) != 0) {
        beep();
        const QString text = clipRight(FILENAME) +
                             LocalText(QStringLiteral(" File contain report of type \""),
                                       QStringLiteral(" Файл содержит отчет вида \""),
                                       QStringLiteral("ReportTypeWarning1"), kManagerSection) +
                             clipRight(REPORTTYPE) +
                             LocalText(QStringLiteral("\". Required report type: \""),
                                       QStringLiteral("\". Требуемый вид отчета: \""),
                                       QStringLiteral("ReportTypeWarning2"), kManagerSection) +
                             kind_ + QStringLiteral("\"!");
        message(
            text,
            LocalText(QStringLiteral("Different report type"), QStringLiteral("Другой вид отчета"),
                      QStringLiteral("ReportTypeCaption"), kManagerSection),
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
    // Frees the designer for the next run on every way out of this function, including the early
    // returns below.
    struct Clear {
        ~Clear() { DesignerThread = 0; }
    } clearOnExit;
    // The tables are not opened here; the names are bound so that the designer has them.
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
            // Unlike a print, the designer may take over a template of another kind, but only on
            // an explicit Yes; the default button leaves it as it is.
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
    // Kept for PrintPreviewed, whose overrides can hand these pages to the printer job.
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
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 22:
            return ReportFormatter::Message(code, text);
        default:
            return StandardMessage(code, text);
    }
}

// Reads the whole selection before the first record prints. With a sort order, a read error
// discards everything gathered and NextRecord reports the error at once. Without one, the records
// read before the error are still delivered, and NextRecord reports the error after the last of
// them.
void PrintRun::OpenTheView() {
    RunTableBase& main = *opened_.front();
    const storage::Key key = main.table().key(MainKey());
    const QStringList order = SplitOrder(ORDER);
    selection_ = std::make_unique<SortedView>(int(order.size()));
    {
        // One read of each file for the whole selection: the records as
        // they stood together, and other stations wait only while it lasts.
        storage::ReadScope reads;
        // A successful restriction has already positioned the table at its value, so setting the
        // key again would send the reading back to the start.
        if (!RestrictView(main.table(), key)) main.table().setKey(key);
        selectionError_ = ReadSelection(order);
        storage::endSharedReads();
    }
    // A sorted view that could not be read whole prints nothing of it: the
    // records would come in an order that is not the template's. Sorted
    // once the other stations may write again.
    if (selectionError_ != 0 && !order.isEmpty() && !selection_->failed())
        selection_.reset();
    else
        selection_->sort();
    // The progress counts what the print will show, not the whole table.
    MAXPROCESSEDRECORDS = selection_ && !selection_->failed() ? quint32(selection_->size()) : 0;
}

int PrintRun::ReadSelection(const QStringList& order) {
    if (!selection_->isOpen()) return storage::FileSystemError;
    RunTableBase& main = *opened_.front();
    std::vector<Value> values(size_t(order.size()));
    int rc;
    while ((rc = ReadSelected([this] { return ReadView(); })) == kRecordRead) {
        // A sort expression in error sorts as blank; the group break of the
        // same expression asks the user when the record prints.
        for (qsizetype i = 0; i < order.size(); ++i) {
            // Evaluated while the live buffers still hold this record and its joined ones, before
            // the next read replaces them.
            const Evaluation e = evaluate(order[i]);
            values[size_t(i)] = e.ok() ? e.value : Value();
        }
        // Only the main record is stored; NextRecord calls Join to read the related ones again.
        main.pack(packed_);
        if (!selection_->add(packed_, values.data())) return storage::FileSystemError;
    }
    // The regular end of data counts as success, and any other code is kept as the error of the
    // selection.
    return rc == kEndOfData ? 0 : rc;
}

void PrintRun::CloseTheView() {
    // The view's file goes with it, however the print ended.
    selection_.reset();
    packed_ = QByteArray();
    restrictedTo_.reset();
}

// Limits the reading to one key value when the filter demands it and the key has a single field.
// With a filter that requires the key field to equal 57, reading starts at 57 and ReadView stops
// at the first other value. It only saves reading: ReadSelected still tests the full filter on
// each record, and false simply means that the whole table is read.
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
            return boundByRun(
                name, [&](const QString& n) { return stable.contains(n, Qt::CaseInsensitive); });
        });
    if (!value) return false;
    const storage::FieldRef field = main.findField(key.decl().fields.front());
    if (!field.isValid()) return false;
    const std::optional<qint64> n = IntegerFieldValue(*value, main.field(field.field).type);
    if (!n) return false;
    // The buffer is cleared before the key field is set, so nothing remains in it from an earlier
    // record.
    main.clear();
    main.setValue(field, Value(*n));
    if (main.setAtValue(key) != storage::NoError) return false;
    // Set last, once the positioning has succeeded, because ReadView takes a filled restrictedTo_
    // as the sign that the reading is limited.
    restrictedTo_ = n;
    keyField_ = field;
    return true;
}

int PrintRun::ReadView() {
    storage::TableBase& main = opened_.front()->table();
    if (!restrictedTo_) return main.next();
    // Once the value has been passed, the end is repeated without touching the table again.
    if (pastRestriction_) return storage::RecordNotAvailable;
    const int rc = main.next();
    // Records come in key order, so the first one with another value ends the range. If the value
    // sought is 57 and the first record read has 60, the selection is empty.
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
        // The join comes before the filter, since a filter may use fields of the related tables.
        Join();
        if (!filter.isEmpty()) {
            const Evaluation e = evaluate(filter);
            // A filter that fails to evaluate leaves the record out, just like one that is false.
            if (!e.ok() || !e.value.isTrue()) continue;
        }
        // Computed runs only for records that passed, and after Join, so it can use the joined
        // values.
        Computed();
        return kRecordRead;
    }
}

void PrintRun::NextRecord() {
    if (!selection_ || !selection_->next(packed_)) {
        if (selection_ && selection_->failed()) {
            // The view's own file failed: told as the driver tells a file's failure.
            storage::setFileError(selection_->errorCode(), selection_->errorText());
            FETCHERRORCODE = storage::FileSystemError;
        } else {
            // Reached when the view is used up or was discarded: an error kept from the selection
            // is reported here, otherwise the end of the data.
            FETCHERRORCODE = selectionError_ != 0 ? selectionError_ : kEndOfData;
        }
        return;
    }
    // The filter is not tested again, because the selection was settled when the view opened. Join
    // and Computed must follow the unpacking, as they work from the restored main record.
    opened_.front()->unpack(packed_);
    Join();
    Computed();
    FETCHERRORCODE = kRecordRead;
}

void PrintRun::Lookup(RunTableBase& t, const QString& key) {
    // The key fields must already be set in the table's buffer. When the read fails the buffer is
    // cleared, so the data of an earlier record does not print beside this one.
    if (t.table().get(t.table().key(key)) != storage::NoError) t.table().clear();
}

// This and the two methods below go over every open table and then the run's own values, so that
// the main record, its joined records and those values switch together.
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

}  // namespace vesk
