#pragma once
// What the engine tests share: a print run over records held in memory, a
// template builder, and the texts of finished pages read back from their
// page files.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/expr/binding.h"
#include "platform/pages/page_file.h"
#include "report_fixture.h"
#include "reports/engine/data_source.h"

namespace vesk::test {

// One record of the test's table "R": a group value, an inner group value,
// a name and an amount (text, as the table keeps it).
struct Row {
    QString outer;
    QString inner;
    QString name;
    QString amount;
};

class MemorySource : public ReportDataSource {
public:
    explicit MemorySource(std::vector<Row> rows = {}) : rows(std::move(rows)) {
        ReportInit();
        REPORTTYPE = QStringLiteral("F:Test");
        REPORTNAME = QStringLiteral("Тестовый реестр");
    }
    ~MemorySource() override { ReportKill(); }

    // Binds "R:OUTER", "R:INNER", "R:NAME", "R:AMOUNT" to the live record.
    void bindFields() {
        bindVariable(QStringLiteral("R:OUTER"), [this] { return Value(live.outer); });
        bindVariable(QStringLiteral("R:INNER"), [this] { return Value(live.inner); });
        bindVariable(QStringLiteral("R:NAME"), [this] { return Value(live.name); });
        bindVariable(QStringLiteral("R:AMOUNT"), [this] { return Value(live.amount); });
    }

    void Preview() override {
        calls << QStringLiteral("Preview");
        previewed = PRINTPREVIEWQUEUE;
        if (onPreview) onPreview(*this);
        RESPONSE = 1;
    }
    int Message(int code, const QString& text) override {
        messages.push_back({code, text});
        if (onMessage) return onMessage(code, text);
        return 0;
    }
    void NextRecord() override {
        calls << QStringLiteral("NextRecord");
        if (onNextRecord) onNextRecord(*this);
        if (failAfter >= 0 && position == failAfter) {
            FETCHERRORCODE = failCode;
            return;
        }
        if (position >= int(rows.size())) {
            FETCHERRORCODE = kEndOfData;
            return;
        }
        live = rows[size_t(position++)];
        FETCHERRORCODE = kRecordRead;
    }
    void TakeRecord() override {
        calls << QStringLiteral("TakeRecord");
        snapshots.take(live);
    }
    void UseCurrent() override {
        calls << QStringLiteral("UseCurrent");
        snapshots.useCurrent(live);
    }
    void UsePrevious() override {
        calls << QStringLiteral("UsePrevious");
        snapshots.usePrevious(live);
    }

    std::vector<Row> rows;
    int position = 0;
    int failAfter = -1;  // the fetch after this many records fails with failCode
    int failCode = 0;
    Row live;
    RecordSnapshots<Row> snapshots;
    QStringList calls;
    std::vector<std::pair<int, QString>> messages;
    QStringList previewed;
    std::function<void(MemorySource&)> onPreview;
    std::function<void(MemorySource&)> onNextRecord;
    std::function<int(int, const QString&)> onMessage;
    int viewsOpened = 0;
    int viewsClosed = 0;

protected:
    void OpenTheView() override {
        calls << QStringLiteral("OpenView");
        ++viewsOpened;
        position = 0;
    }
    void CloseTheView() override {
        calls << QStringLiteral("CloseView");
        ++viewsClosed;
    }
};

// A band of the template: its type, level, height (template units), and
// one frame filling its width with `contents` (a text, or a formula
// beginning with "=").
inline ReportBand& addBand(ReportFormatter& f, BandType type, int level, int height,
                           const QString& contents = {}, int width = 380, int x = 0) {
    ReportBand& b = f.AddBand(type);
    b.BREAKLEVEL = std::uint8_t(level);
    b.RECTANGLE->XPOSITION = x;
    b.RECTANGLE->WIDTH = width;
    b.RECTANGLE->HEIGHT = type == BandType::GroupBreak ? 0 : height;
    if (!contents.isEmpty()) {
        ReportFrame& fr = f.AddFrame(b);
        fr.XPOSITION = 0;
        fr.YPOSITION = 0;
        fr.WIDTH = width;
        fr.HEIGHT = std::max(1, height);
        fr.CONTENTS = contents;
        fr.LEFTBORDER = fr.RIGHTBORDER = fr.TOPBORDER = fr.BOTTOMBORDER = 0;
        fr.FONT = {QStringLiteral("Arial"), 8, 0, 400};
    }
    return b;
}

inline ReportBand& addGroupBreak(ReportFormatter& f, int level, const QString& expression) {
    ReportBand& b = addBand(f, BandType::GroupBreak, level, 0);
    b.BANDEXPRESSION = expression;
    return b;
}

inline ReportTotal& addTotal(ReportFormatter& f, const QString& name, TotalType type,
                             const QString& expression, int evaluateOn, int resetOn) {
    auto t = std::make_unique<ReportTotal>();
    t->FIELDNAME = name;
    t->FIELDTOTOTAL = expression;
    t->TOTALTYPE = std::uint8_t(type);
    t->EVALUATEON = evaluateOn;
    t->RESETON = resetOn;
    return f.AddUserVariable(std::move(t));
}

// One text of a page, where it stands.
struct PageText {
    QString text;
    QPoint at;
};

// The texts of a page file in the order they were placed; nothing when the
// file cannot be read.
inline std::optional<std::vector<PageText>> pageTexts(const QString& file) {
    const auto page = pages::readPageFile(file);
    if (!page) return std::nullopt;
    std::vector<PageText> texts;
    for (const pages::PageItem& item : page->items)
        if (const auto* t = std::get_if<pages::TextRun>(&item))
            texts.push_back({t->text.trimmed(), t->origin});
    return texts;
}

// The texts of every page, page by page.
inline std::vector<QStringList> allPageTexts(const QStringList& files) {
    std::vector<QStringList> result;
    for (const QString& file : files) {
        QStringList page;
        if (const auto texts = pageTexts(file))
            for (const PageText& t : *texts) page << t.text;
        result.push_back(page);
    }
    return result;
}

}  // namespace vesk::test
