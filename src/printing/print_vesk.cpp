/*
 * Prints a payment document together with its two organizations and its currency, for both orders
 * and requests, and adds the order's own description and printing after a preview. The run copies
 * the current document's number when it is built and refuses to print when that is zero. For a
 * selected record, Join fills the organization and currency buffers, and Computed then derives the
 * sum texts from them, so that order matters. The template's expressions read those buffers and
 * own_ through the getters given in Entries. The settings file stays in use around the whole
 * print, because the sum format comes from it.
 */
#include "printing/print_vesk.h"

#include "data/globals.h"
#include "data/table_use.h"
#include "data/upgrade.h"
#include "platform/ui/dialogs.h"
#include "printing/rus_many.h"
#include "printing/sum_texts.h"
#include "reports/engine/print_report.h"
#include "reports/preview/print_report_output.h"

namespace vesk {

namespace {

// Stands in the name column of heading entries, which have no getter and so bind nothing.
const QString kDashes(30, u'-');

}  // namespace

QString NoCurrentDocumentText() {
    return QStringLiteral(
        "Корректная печать платежных документов возможна только из процедуры просмотра "
        "платежных документов (пункт меню \"Документы\")");
}

std::vector<RunEntry> OrganizationEntries(const QString& caption, const QString& prefix,
                                          RunTableBase& t) {
    std::vector<RunEntry> out{{caption, 3, -2, QString(), QString(), {}}};
    for (auto&& e : FieldEntries(t, prefix, 3)) out.push_back(std::move(e));
    return out;
}

std::vector<RunEntry> CurrencyEntries(RunTableBase& t) {
    std::vector<RunEntry> out{{QStringLiteral("ВАЛЮТА"), 3, -2, QString(), QString(), {}}};
    for (auto&& e : FieldEntries(t, QStringLiteral("VAL"), 3)) out.push_back(std::move(e));
    return out;
}

template <class R>
FormRun<R>::FormRun(const QString& kind, const storage::Declaration<R>& declaration, QString* path)
    : PrintRun(kind),
      doc_(declaration, QStringLiteral("PRINT_DOC")),
      aorg_(organizDeclaration().alias(QStringLiteral("PRINT_AORG"), QStringLiteral("ALI")),
            QStringLiteral("PRINT_AORG")),
      org_(organizDeclaration(), QStringLiteral("PRINT_ORG")),
      val_(valutaDeclaration(), QStringLiteral("PRINT_VAL")),
      docPath_(path) {
    // The document to print is the one the list had when it called.
    own_.CurrentRec = qint32(CurrentRec);
}

// The order of the entries is the order of lines in the designer's description. Names must stay as
// they are, since templates refer to them.
template <class R>
std::vector<RunEntry> FormRun<R>::Entries() {
    std::vector<RunEntry> e{{QStringLiteral("@ProcessedFiles"), 1, 0, kind_, QString(), {}}};
    for (auto&& x : DocumentEntries()) e.push_back(std::move(x));
    for (auto&& x :
         OrganizationEntries(QStringLiteral("СВОЯ ОРГАНИЗАЦИЯ"), QStringLiteral("AORG"), aorg_))
        e.push_back(std::move(x));
    for (auto&& x : CurrencyEntries(val_)) e.push_back(std::move(x));
    for (auto&& x : OrganizationEntries(QStringLiteral("ОРГАНИЗАЦИЯ РЕСПОНДЕНТА"),
                                        QStringLiteral("ORG"), org_))
        e.push_back(std::move(x));
    // The getters keep this pointer and read own_ when an expression is evaluated, so they give
    // the values of the latest Computed and must not outlive the run.
    Own* own = &own_;
    e.push_back({QStringLiteral("@Others"), 1, 0, kDashes, QString(), {}});
    e.push_back({QStringLiteral("@Data"), 2, -1, kDashes, QString(), {}});
    e.push_back({QStringLiteral("Признак: текущая запись"), 5, 2, QStringLiteral("CurrentRec"),
                 QStringLiteral("@n13"), [own] { return Value(qint64(own->CurrentRec)); }});
    e.push_back({QStringLiteral("Форматированная сумма платежного документа"), 5, 2,
                 QStringLiteral("SUMMA"), QStringLiteral("@s20"),
                 [own] { return Value(own->SUMMA); }});
    e.push_back({QStringLiteral("Форматированная сумма (прописью) платежного документа"), 5, 2,
                 QStringLiteral("SPROP"), QStringLiteral("@s255"),
                 [own] { return Value(own->SPROP); }});
    e.push_back({QStringLiteral("@Functions"), 2, -1, kDashes, QString(), {}});
    // Without a getter this is a description line only; BindExtra makes the function itself
    // callable.
    e.push_back({QStringLiteral("Перевод числа в строку"),
                 5,
                 2,
                 QStringLiteral("RusMany(String)"),
                 QStringLiteral("@s255"),
                 {}});
    return e;
}

template <class R>
void FormRun<R>::BindExtra() {
    bindRusMany();
}

template <class R>
std::vector<std::pair<RunTableBase*, QString*>> FormRun<R>::Tables() {
    // The document must come first, as the view's main table. The organizations file is listed
    // twice because a document needs two of its records at once, each in its own buffer.
    return {
        {&doc_, docPath_}, {&aorg_, &ORGANIZ_PATH}, {&org_, &ORGANIZ_PATH}, {&val_, &VALUTA_PATH}};
}

template <class R>
bool FormRun<R>::MayPrint() {
    if (own_.CurrentRec != 0) return true;
    message(NoCurrentDocumentText(), QString(), Icon::None, Button::OK);
    return false;
}

// Fills `t` with the record whose `field` equals `id`, reading the file only for an id that is not
// kept yet. An id without a record is kept too, as the cleared buffer, so it is not looked up
// again.
template <class R>
template <class J, class Id>
void FormRun<R>::JoinBy(RunTable<J>& t, LastJoined<J, Id>& last, Id J::*field, Id id) {
    // The buffer may hold a record changed after its join (a blanked BIK):
    // the record as read is given back, not the buffer.
    const auto found = last.read.constFind(id);
    if (found != last.read.constEnd()) {
        t.rec() = found.value();
        return;
    }
    t.table().clear();
    // The id must be in the buffer before the lookup, which takes its BY_ID key value from there.
    t.rec().*field = id;
    Lookup(t, QStringLiteral("BY_ID"));
    // A full store is emptied whole before the insert, which bounds its size; ids met again later
    // are simply read once more.
    if (last.read.size() >= last.kMostKept) last.read.clear();
    last.read.insert(id, t.rec());
}

template <class R>
void FormRun<R>::Join() {
    const R& d = doc_.rec();
    // Own organization and respondent have separate stores and buffers: with ID_SELF 5 and ID_ORG
    // 9, AORG shows record 5 and ORG record 9.
    JoinBy(aorg_, aorgJoined_, &OrganizRecord::ID_ORG, d.ID_SELF);
    JoinBy(val_, valJoined_, &ValutaRecord::ID_VAL, d.ID_VAL);
    JoinBy(org_, orgJoined_, &OrganizRecord::ID_ORG, d.ID_ORG);
}

template <class R>
void FormRun<R>::Computed() {
    const R& d = doc_.rec();
    // Needs the currency record that Join has just placed in val_.
    const SumTexts t = MakeSumTexts(d.SUMMA1, SumFormatForPrint(), val_.rec());
    own_.SUMMA = t.summa;
    own_.SPROP = t.sprop;
    // Blanks the buffers only. JoinBy stored its copies earlier, so the next document with the
    // same organization gets its BIK1 back.
    if (!PrintsAdditionalBik(d.PRINT_BIK1)) {
        org_.rec().BIK1.clear();
        aorg_.rec().BIK1.clear();
    }
}

template <class R>
void FormRun<R>::PrintLoaded() {
    // The sum format is read from the settings for every document; the
    // caller's settings record is given back as it was.
    const KonfigRecord callers = KONFIG.rec();
    // The upgrade runs only when nobody has the settings in use, before this run's own use is
    // counted.
    if (TableUseCount(KONFIG) == 0) UpgradeFile(KONFIG, KONFIG_PATH, false);
    UseTable(KONFIG);
    PrintDocument();
    ReleaseTable(KONFIG);
    // Comes after the release, so nothing this print does with the shared settings buffer stays in
    // it.
    KONFIG.rec() = callers;
}

template <class R>
void FormRun<R>::PrintDocument() {
    PrintReport(*this);
}

// The template's members are defined in this source file, so a form over another record type needs
// its own line here to link.
template class FormRun<VeskRecord>;
template class FormRun<TrebRecord>;

// ---- Payment orders -----------------------------------------------------------

VeskRun::VeskRun() : FormRun(QStringLiteral("F:Vesk"), veskDeclaration(), &VESK_PATH) {}

// What is left out here is also not bound, so an order's template cannot use VES:ID_ORG,
// VES:ID_VAL or VES:ID_SELF. Names in the list carry no prefix.
std::vector<RunEntry> VeskRun::DocumentEntries() {
    // The order's form lists no identifiers of its organizations and currency.
    const QStringList identifiers{QStringLiteral("ID_ORG"), QStringLiteral("ID_VAL"),
                                  QStringLiteral("ID_SELF")};
    std::vector<RunEntry> out{
        {QStringLiteral("ПЛАТЕЖНЫЕ ПОРУЧЕНИЯ"), 2, -1, QString(), QString(), {}}};
    for (auto&& e : FieldEntries(doc_, QStringLiteral("VES"), 2, identifiers))
        out.push_back(std::move(e));
    return out;
}

void VeskRun::PrintPreviewed() {
    PrintJob job;
    job.title = REPORTNAME;
    job.landscape = LANDSCAPEFLAG == 1;
    QString error;
    // A negative result means failure: the user sees the error text and the response is 2. Any
    // other result counts as printed.
    if (PrintChosenPages(job, PRINTPREVIEWQUEUE, &error) < 0) {
        message(NotPrintedText() + error, REPORTNAME.trimmed(), Icon::Exclamation, Button::OK);
        RESPONSE = 2;
        return;
    }
    RESPONSE = 1;
}

void PrintVesk() {
    VeskRun run;
    run.Run();
}

}  // namespace vesk
