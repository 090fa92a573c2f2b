#pragma once
// The frame every print run shares: "Print:Vesk", "Print:Treb",
// "Print:VE:Reestr", "Print:TR:Reestr" and "Print:Org" print or design one
// template of their report kind over the program's data.
//
// A run reads through tables of its own (second views over the program's
// files, with buffers of their own), so the list that called it keeps its
// records and positions. The shared values it needs (the chosen template,
// the design flag, the current document, the period) are copied when it
// starts and bound in its own scope: a dialog opened meanwhile, or another
// run, cannot change a print under way.
//
// Each run describes its data once, in a table of entries: every entry is a
// line of the designer's data description, and every entry with a value is
// also bound under its name for the template's expressions.
//
// The view reads the main table in key order and keeps the records the
// template's filter selects. When the filter itself says that the key must
// equal one value for the whole print (a form picks its document by number),
// only the records of that key value are read; the filter still decides.
//
// A print shows the records as they stood together at one moment: the view
// reads its whole selection when it opens, in one read of each file, and
// keeps the selected records in a temporary file of its own (view_order.h);
// the print then takes them from there. Other stations that change the
// records meanwhile change nothing in the print, and wait for it only while
// that one read lasts.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/expr/binding.h"
#include "platform/storage/table.h"
#include "reports/engine/data_source.h"

namespace vesk {

class SortedView;

// One line of a run's data description (designer icon and level as the
// dictionary reads them); with `get`, also a name the templates see.
struct RunEntry {
    QString caption;
    int icon = 0;
    int level = 0;
    QString name;
    QString picture;
    ValueGetter get;
};

// The data description text of the entries ("caption|icon|level|name|picture|" each).
QString DescriptionText(const std::vector<RunEntry>& entries);

// The one value a filter lets the view's key field have: when the whole
// filter, or an operand of its top-level AND, is an equality between a name
// `isKeyField` accepts and a constant or a name `isStable` accepts (a value
// that stays the same for the whole print), that value as it is now.
std::optional<Value> RequiredKeyValue(const QString& filter,
                                      const std::function<bool(const QString&)>& isKeyField,
                                      const std::function<bool(const QString&)>& isStable);

// The one value a field of `type` can hold that the expression language
// finds equal to `v`; none when no value is, or for a type whose stored
// values do not compare as integers.
std::optional<qint64> IntegerFieldValue(const Value& v, storage::FieldType type);

// A table the run reads, with the two snapshots of its buffer.
class RunTableBase {
public:
    virtual ~RunTableBase() = default;
    virtual storage::TableBase& table() = 0;
    virtual void take() = 0;
    virtual void useCurrent() = 0;
    virtual void usePrevious() = 0;
    // A getter of one field of the live buffer ("NAME", "CEL_1").
    ValueGetter field(const QString& name);
    // Opens the run's own view of the file (upgraded first, like every
    // open of the program); false when it could not be opened.
    bool open(QString* fileNameVariable);
    void close();
    bool isOpen() { return opened_; }
    // The live buffer's record as bytes (into `out`), and back: for keeping
    // the records a view selected outside the file, as they were read.
    void pack(QByteArray& out);
    void unpack(QByteArrayView record);

private:
    bool opened_ = false;
};

// The description entries of the fields of `t` its declaration gives a
// caption, in declaration order and at `level`, but those in `leftOut`: each
// named "<prefix>:<name>", with the declaration's picture, and read from the
// table's buffer. A DIM array is a group (at -`level`) of its elements
// ("<prefix>:<name>_1", ... at `level` + 1).
std::vector<RunEntry> FieldEntries(RunTableBase& t, const QString& prefix, int level,
                                   const QStringList& leftOut = {});

template <class R>
class RunTable : public RunTableBase {
public:
    RunTable(const storage::Declaration<R>& declaration, const QString& label)
        : table_(declaration.alias(label, declaration.prefix)) {}
    ~RunTable() override { close(); }
    storage::TableBase& table() override { return table_; }
    R& rec() { return table_.rec(); }
    storage::Table<R>& t() { return table_; }
    void take() override { snapshots_.take(table_.rec()); }
    void useCurrent() override { snapshots_.useCurrent(table_.rec()); }
    void usePrevious() override { snapshots_.usePrevious(table_.rec()); }

private:
    storage::Table<R> table_;
    RecordSnapshots<R> snapshots_;
};

// What a run shares with the others; each run derives from it.
class PrintRun : public ReportDataSource {
public:
    explicit PrintRun(QString kind);
    ~PrintRun() override;

    // Starts, prints or designs, ends; returns the outcome (1 completed, 2 otherwise).
    int Run();

    // The template path built from the chosen folder and file name.
    static QString TemplatePath(const QString& folder, const QString& file);

    void Preview() override;
    int Message(int code, const QString& text) override;
    void NextRecord() override;
    void TakeRecord() override;
    void UseCurrent() override;
    void UsePrevious() override;

protected:
    // --- What each run gives the frame ---------------------------------------
    // The data description and bound names (the tables exist, not yet open).
    virtual std::vector<RunEntry> Entries() = 0;
    // The tables the run reads, in the order they are opened; the first is the view's main table.
    virtual std::vector<std::pair<RunTableBase*, QString*>> Tables() = 0;
    // Before printing: false ends the run (a refusal, a cancelled dialog).
    virtual bool MayPrint() { return true; }
    // Prints the loaded template (PrintReport, or a dialog first).
    virtual void PrintLoaded();
    // The preview chose print: the pages of PRINTPREVIEWQUEUE reach the printer.
    virtual void PrintPreviewed() = 0;
    // The joined records of the main record just read.
    virtual void Join() = 0;
    // The run's own values of a record the filter let through.
    virtual void Computed() {}
    // The main table's order when the template gives none.
    virtual QString MainKey() = 0;
    // The run's own values kept with the records.
    virtual void TakeOwn() {}
    virtual void UseCurrentOwn() {}
    virtual void UsePreviousOwn() {}
    // Extra names (procedures) bound with the entries.
    virtual void BindExtra() {}
    // Names of the run's own values that keep one value for the whole print:
    // a filter that asks for the view's key to equal one of them lets the
    // view read only the records of that key value.
    virtual QStringList StableNames() { return {}; }

    void OpenTheView() override;
    void CloseTheView() override;

    // Reads a joined record by key into `t` (cleared first when not found).
    static void Lookup(RunTableBase& t, const QString& key);

    QString kind_;
    int designMode_ = 0;
    QString chosenFile_;
    QString chosenPath_;
    int outcome_ = 2;

private:
    void PrintRoutine();
    void DesignRoutine();
    bool OpenTables();
    void ReleaseTables();
    void BindNames();
    bool LoadTemplate();
    // Reads records with `read` until the filter selects one, joins it and
    // computes the run's own values; kRecordRead, kEndOfData or the error.
    int ReadSelected(const std::function<int()>& read);
    // Reads by key only the records the filter can select, when it says
    // which those are (see RequiredKeyValue); false leaves the whole view.
    bool RestrictView(storage::TableBase& main, const storage::Key& key);
    // The next record of the view in key order (33 past its last).
    int ReadView();
    // Reads and keeps the records the filter selects, sorted by `order`;
    // the read error that ended the reading early, 0 when none did.
    int ReadSelection(const QStringList& order);

    std::vector<RunTableBase*> opened_;
    // The selected records in the order they print (none when a sorted
    // view could not be read whole), the bytes of the one just taken, and
    // the read error to give after them.
    std::unique_ptr<SortedView> selection_;
    QByteArray packed_;
    int selectionError_ = 0;
    // The names the run bound, with their bindings as it bound them.
    std::vector<std::pair<QString, std::shared_ptr<const void>>> bound_;
    // The key value a restricted view reads, and whether it read past it.
    std::optional<qint64> restrictedTo_;
    storage::FieldRef keyField_;
    bool pastRestriction_ = false;

protected:
    // The pages as the engine made them, before the preview rewrote the queue.
    QStringList madePages_;
};

}  // namespace vesk
