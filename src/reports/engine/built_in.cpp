/*
 * Makes four values of the formatter available to template expressions and lists them in the
 * designer's dictionary. One table, kBuiltIns, supplies the names for both, so that a name picked
 * from the dictionary matches a bound one. DesignReport ties the steps together: dictionary first,
 * then a scope with the bindings, then the registered desk top.
 */
#include "reports/engine/built_in.h"

#include "platform/expr/binding.h"
#include "reports/model/dictionary.h"
#include "reports/model/engine_helpers.h"
#include "reports/model/expression_check.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"

namespace vesk {

namespace {

const QString kLevelQueue = QStringLiteral("LevelQueue");

struct BuiltIn {
    const char* english;
    const char* russianBound;       // the text the bound name is made of
    const char* russianDictionary;  // the text the dictionary shows
    const char* key;
    const char* picture;
    const char* fixedName;
};

// Rows pair by position with the getters in BindBuiltInVariables, whose loops count to 4; a new
// row needs a getter at the same place and a higher count.
constexpr BuiltIn kBuiltIns[] = {
    {"Report Title", "Наименование отчета", "Наименование отчета", "ReportTitle", "",
     "Report_Title"},
    {"Record Counter", "Счетчик Записей", "Счетчик записей", "RecordCounter", "@N_6",
     "Record_Counter"},
    {"Page Counter", "Счетчик Страниц", "Счетчик страниц", "PageCounter", "@N3", "Page_Counter"},
    {"Total Of Pages", "Всего Страниц", "Всего страниц", "TotalOfPages", "", "Total_Of_Pages"},
};

QString lookup(const BuiltIn& b, const char* russian) {
    return LocalText(QString::fromUtf8(b.english), QString::fromUtf8(russian),
                     QString::fromLatin1(b.key), kLevelQueue);
}

// A name made of a text: blanks inside become "_", trailing ones go.
QString nameOf(const QString& text) {
    return BlanksToUnderscores(text).trimmed();
}

// A static inside a function is built on first use, so registering works even from another file's
// static initialisation.
DeskTopProcedure& deskTop() {
    static DeskTopProcedure procedure;
    return procedure;
}

}  // namespace

void BindBuiltInVariables(const ReportFormatter& f) {
    // The getters hold this pointer and read the fields when called, so they see the counters
    // advance; the formatter must outlive the bindings.
    const ReportFormatter* p = &f;
    const ValueGetter getters[] = {
        [p] { return Value(p->REPORTNAME); },
        [p] { return Value(qint64(p->RECORDCOUNTER)); },
        [p] { return Value(qint64(p->PAGECOUNTER)); },
        [p] { return Value(p->TOTALOFPAGES); },
    };
    for (int i = 0; i < 4; ++i)
        bindVariable(nameOf(lookup(kBuiltIns[i], kBuiltIns[i].russianBound)), getters[i]);
    // These names do not depend on the engine's language.
    for (int i = 0; i < 4; ++i)
        bindVariable(QString::fromLatin1(kBuiltIns[i].fixedName), getters[i]);
}

void BuildDesignerDictionary(ReportFormatter& f) {
    LoadDataDescription(f);
    AddDictionaryEntry(
        f.LEVELQUEUE, GroupIcon, -1, 0,
        LocalText(QStringLiteral("Built-in Variables"), QStringLiteral("Встроенные переменные"),
                  QStringLiteral("Built-inVariables"), kLevelQueue),
        QString(31, u'-'), QString(), QString());
    for (const BuiltIn& b : kBuiltIns) {
        const QString text = lookup(b, b.russianDictionary);
        AddDictionaryEntry(f.LEVELQUEUE, FieldIcon, 2, 0, text, nameOf(text),
                           QString::fromLatin1(b.picture), QString());
    }
    AddStandardFunctions(f.LEVELQUEUE);
    AddCalculatedFieldsBranch(f.LEVELQUEUE);
}

void DesignReport(ReportFormatter& f) {
    BuildDesignerDictionary(f);
    // Opened before binding, because the variables go into the innermost scope, and kept until the
    // desk top has returned.
    BindScope scope;
    BindBuiltInVariables(f);
    if (deskTop()) deskTop()(f);
}

// A later registration replaces the earlier one; an empty procedure makes DesignReport skip the
// desk top.
void SetDeskTopProcedure(DeskTopProcedure procedure) {
    deskTop() = std::move(procedure);
}

}  // namespace vesk
