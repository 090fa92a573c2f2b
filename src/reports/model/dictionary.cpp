/*
 * Builds and edits a tree kept as a flat queue: an entry's children are the entries right after it
 * with a deeper LEVEL, and a negative LEVEL marks a closed heading of the same depth. Headings are
 * found by their display text or by their place counted from the end. The calculated branch
 * therefore has to be the last one in the queue, and its headings, group headings included, must
 * stand before PlaceVariables moves the loaded variables under them. Clearing takes the variables
 * and group headings out again, which leaves the branch ready for another template.
 */
#include "reports/model/dictionary.h"

#include <QStringList>
#include <cstdlib>

#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"

namespace vesk {

namespace {

const QString kLevelQueue = QStringLiteral("LevelQueue");

// A heading has no mark of its own, so its text decides: it must be the same LocalText result, in
// the same language, as when the entry was added. The USERVARIABLE test keeps a variable from
// being taken for a heading when its display happens to match.
bool isHeading(const LevelEntry& e, const QString& text) {
    return !e.USERVARIABLE && e.DISPLAY == text;
}

// The sign only tells open from closed, so 2 and -2 are both depth 2. Levels of headings are
// compared through this, since placing a variable turns its heading's LEVEL negative.
int depth(const LevelEntry& e) {
    return std::abs(e.LEVEL);
}

}  // namespace

QString CalcFieldsHeading() {
    return LocalText(QStringLiteral("Calculated Fields"), QStringLiteral("Вычисляемые переменные"),
                     QStringLiteral("CalcFields"), kLevelQueue);
}
QString GatherTotalsHeading() {
    return LocalText(QStringLiteral("Gather Totals"), QStringLiteral("Накопительные итоги"),
                     QStringLiteral("GatherTotals"), kLevelQueue);
}
QString GroupTotalsHeading() {
    return LocalText(QStringLiteral("Group Totals"), QStringLiteral("Итоги группы"),
                     QStringLiteral("GroupTotals"), kLevelQueue);
}
QString GrandTotalsHeading() {
    return LocalText(QStringLiteral("Grand Totals"), QStringLiteral("Итоги общие"),
                     QStringLiteral("GrandTotals"), kLevelQueue);
}
QString PageTotalsHeading() {
    return LocalText(QStringLiteral("Page Totals"), QStringLiteral("Итоги страничные"),
                     QStringLiteral("PageTotals"), kLevelQueue);
}

QString TotalTypeName(int totalType) {
    static const struct {
        const char *english, *russian, *key;
    } names[] = {{"Sum", "Сумма", "TotalSum"},        {"Average", "Среднее", "TotalAvg"},
                 {"Count", "Счетчик", "TotalCnt"},    {"Minimum", "Минимум", "TotalMin"},
                 {"Maximum", "Максимум", "TotalMax"}, {"Evaluate", "Расчет", "TotalOth"}};
    // Types count from 1 and the table from 0: type 2 reads names[1], "Average". With any number
    // outside 1 to 6 the name is empty, and VariableDisplay shows just the field in parentheses.
    if (totalType < 1 || totalType > 6) return QString();
    const auto& n = names[totalType - 1];
    return LocalText(QString::fromUtf8(n.english), QString::fromUtf8(n.russian),
                     QString::fromUtf8(n.key), QStringLiteral("Dictionary"));
}

QString VariableDisplay(const ReportTotal& t) {
    return (clipRight(TotalTypeName(t.TOTALTYPE)) + u'(' + clipRight(t.FIELDTOTOTAL) + u')')
        .left(100);
}

LevelEntry& AddDictionaryEntry(LevelQueue& dictionary, std::int16_t icon, std::int32_t level,
                               int position, const QString& description, const QString& name,
                               const QString& picture, const QString& heading) {
    LevelEntry e;
    e.MARKFLAG = 0;
    e.DISPLAY = description.left(100);
    e.ICON = icon;
    e.LEVEL = level;
    e.FIELDNAME = name.left(64);
    e.FIELDPICTURE = picture.left(20);
    e.COLUMNHEADING = heading.left(30);
    // With five entries, position 2 inserts at index 1 and position 5 goes before the last entry;
    // a negative position or one past the size appends, as 0 does. The returned reference points
    // into the queue and holds only until the next insertion or removal.
    if (position <= 0 || position > int(dictionary.size())) {
        dictionary.push_back(std::move(e));
        return dictionary.back();
    }
    return *dictionary.insert(dictionary.begin() + (position - 1), std::move(e));
}

// LEVELSTRING is read in runs of five fields, each closed by "|": description, icon, level, name,
// picture. "Stock|2|1|VES:QTY|@n5|" gives one entry at level 1. Text after the last "|" and a
// final run of fewer than five fields are dropped.
void LoadDataDescription(ReportFormatter& f) {
    f.LEVELQUEUE.clear();
    QStringList items;
    qsizetype start = 0;
    for (qsizetype i = 0; i < f.LEVELSTRING.size(); ++i) {
        if (f.LEVELSTRING[i] != u'|') continue;
        items << f.LEVELSTRING.mid(start, i - start).left(40);
        start = i + 1;
        if (items.size() < 5) continue;
        QString description = items[0];
        // A field that is not a number counts as 0 instead of stopping the load; in the level
        // field that makes the entry a root.
        const auto number = [](const QString& s) {
            bool ok = false;
            const int v = s.trimmed().toInt(&ok);
            return ok ? v : 0;
        };
        static const struct {
            const char *word, *english, *russian, *key;
        } special[] = {
            {"@ProcessedTables", "Processed Tables", "Обрабатываемые таблицы", "ProcessedTables"},
            {"@ProcessedFiles", "Processed Files", "Обрабатываемые файлы", "ProcessedFiles"},
            {"@Others", "Others", "Прочие", "Others"},
            {"@Data", "Data", "Данные", "Data"},
            {"@Functions", "Functions", "Функции", "Functions"},
        };
        for (const auto& s : special)
            if (description == QLatin1String(s.word)) {
                description = LocalText(QString::fromUtf8(s.english), QString::fromUtf8(s.russian),
                                        QString::fromUtf8(s.key), kLevelQueue);
                break;
            }
        AddDictionaryEntry(f.LEVELQUEUE, std::int16_t(number(items[1])), number(items[2]), 0,
                           description, items[3], items[4].left(20), QString());
        items.clear();
    }
}

// The order is relied on: AddGroupHeading inserts between the gather and grand headings, and
// PlaceVariables counts upward from the page heading. The level 0 root is where the backward walks
// over the branch stop.
void AddCalculatedFieldsBranch(LevelQueue& d) {
    AddDictionaryEntry(
        d, 1, 0, 0,
        LocalText(QStringLiteral("User Variables"), QStringLiteral("Переменные пользователя"),
                  QStringLiteral("UserVariables"), kLevelQueue),
        QString(), QString(), QString());
    AddDictionaryEntry(d, 2, 1, 0, CalcFieldsHeading(), QString(), QString(), QString());
    AddDictionaryEntry(d, 2, 1, 0, GatherTotalsHeading(), QString(), QString(), QString());
    AddDictionaryEntry(d, 2, 2, 0, GrandTotalsHeading(), QString(), QString(), QString());
    AddDictionaryEntry(d, 2, 2, 0, PageTotalsHeading(), QString(), QString(), QString());
}

void AddGroupHeading(ReportFormatter& f, const ReportBand& groupBreak) {
    LevelQueue& d = f.LEVELQUEUE;
    const int b = groupBreak.BREAKLEVEL;
    // Makes room for the new break in the variables' evaluation levels: with b = 1, an EVALUATEON
    // of 1 becomes 2 and 0 stays.
    for (int i = int(d.size()) - 1; i >= 0 && d[i].LEVEL != 0; --i)
        if (d[i].USERVARIABLE && d[i].USERVARIABLE->EVALUATEON >= b)
            ++d[i].USERVARIABLE->EVALUATEON;

    const QString grand = GrandTotalsHeading(), group = GroupTotalsHeading(),
                  gather = GatherTotalsHeading();
    int grandAt = -1;
    for (int i = int(d.size()) - 1; i >= 0; --i)
        if (isHeading(d[i], grand)) {
            grandAt = i;
            break;
        }
    int insertAt = 0;
    if (grandAt >= 0) {
        insertAt = grandAt;  // right before "Итоги общие" unless an anchor is found
        // Group headings stand between gather and grand, the deepest first, each followed by its
        // variables one level deeper. Going up from grand, the scan stops at the last entry of the
        // group that holds level b so far. With b = 0 that is a group at depth 2 or the last of
        // its variables at depth 3. If no group holds the level, the heading goes right below
        // gather.
        for (int i = grandAt - 1; i >= 0; --i) {
            const LevelEntry& e = d[i];
            if ((isHeading(e, group) && depth(e) == b + 2) ||
                (e.USERVARIABLE && depth(e) == b + 3) || isHeading(e, gather)) {
                insertAt = i + 1;
                break;
            }
        }
    }
    LevelEntry heading;
    heading.DISPLAY = group;
    heading.ICON = GroupIcon;
    heading.LEVEL = b + 2;
    heading.FIELDNAME = clipRight(groupBreak.BANDEXPRESSION).left(64);
    d.insert(d.begin() + insertAt, std::move(heading));
    // The entries between gather and the new heading sink one level and keep their sign: 2 becomes
    // 3, -2 becomes -3. The group that held level b thus gives up its depth to the new one.
    for (int i = insertAt - 1; i >= 0 && !isHeading(d[i], gather); --i)
        d[i].LEVEL += d[i].LEVEL < 0 ? -1 : 1;
}

void PlaceVariables(ReportFormatter& f) {
    LevelQueue& d = f.LEVELQUEUE;
    const QString calc = CalcFieldsHeading(), grand = GrandTotalsHeading();
    // The display text and the raw pointer are taken before `total` is moved from. USERVARIABLE
    // then points at the object OWNED holds, which stays put when the queue shifts its entries.
    // `offset` is the number already placed under this heading, so variables keep their order; the
    // heading ends up closed.
    const auto placeAfter = [&](int at, std::unique_ptr<ReportTotal> total, int offset) {
        LevelEntry e;
        e.DISPLAY = VariableDisplay(*total);
        e.ICON = FieldIcon;
        e.LEVEL = depth(d[at]) + 1;
        e.FIELDNAME = total->FIELDNAME.left(64);
        e.USERVARIABLE = total.get();
        e.OWNED = std::move(total);
        d.insert(d.begin() + at + 1 + offset, std::move(e));
        d[at].LEVEL = -depth(d[at]);
    };

    // SORTFIELD is matched with a heading's place from the end, starting at -1. With one group
    // heading, -1 is page totals, 0 grand totals, 1 the group, 2 gather totals and 3 calculated
    // fields. Each entry counts, so the branch must not hold variables yet. Inserting after `at`
    // leaves the entries still to be visited where they were.
    int i = -1;
    for (int at = int(d.size()) - 1; at >= 0; --at, ++i) {
        int placed = 0;
        for (UserVariable& v : f.USERVARIABLES)
            if (v.USERVARIABLE && v.SORTFIELD == i)
                placeAfter(at, std::move(v.USERVARIABLE), placed++);
        if (isHeading(d[at], calc)) break;
    }

    // Whatever found no heading is kept with the report's totals, not lost.
    int grandAt = -1;
    // The grand heading is searched for only now, because the insertions above may have moved it.
    for (int at = int(d.size()) - 1; at >= 0; --at)
        if (isHeading(d[at], grand)) {
            grandAt = at;
            break;
        }
    int placed = 0;
    for (UserVariable& v : f.USERVARIABLES) {
        if (!v.USERVARIABLE) continue;
        const QString name = clipRight(v.USERVARIABLE->FIELDNAME);
        if (grandAt < 0) {
            // No branch at all: the variable stays where it is.
            continue;
        }
        message(QStringLiteral("Переменная %1 не относится ни к одному разделу вычисляемых "
                               "переменных и помещена в раздел \"%2\".")
                    .arg(name, grand),
                QStringLiteral("Предупреждение"), Icon::Exclamation, Button::OK);
        // 0 is the grand heading's number in the count above, so the reset level agrees with the
        // new place.
        v.USERVARIABLE->RESETON = 0;
        placeAfter(grandAt, std::move(v.USERVARIABLE), placed++);
    }
    // Placing a variable leaves a null pointer in its element. What survives here are the
    // variables skipped for want of a grand heading.
    std::erase_if(f.USERVARIABLES, [](const UserVariable& v) { return !v.USERVARIABLE; });
}

void ClearCalculatedFields(ReportFormatter& f) {
    LevelQueue& d = f.LEVELQUEUE;
    const QString group = GroupTotalsHeading();
    // Going backward, an erase shifts only entries already visited. It also drops the variable the
    // entry owns, so pointers to it must not be kept across this call.
    for (int i = int(d.size()) - 1; i >= 0 && d[i].LEVEL != 0; --i) {
        if (d[i].USERVARIABLE || isHeading(d[i], group)) {
            d.erase(d.begin() + i);
            continue;
        }
        d[i].LEVEL = depth(d[i]);
    }
}

QString CheckVariableName(const LevelQueue& dictionary, const QString& name,
                          const QString& picture) {
    const QString n = clipRight(name);
    if (n.isEmpty()) return QStringLiteral("Имя переменной не задано.");
    for (QChar c : n)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return QStringLiteral(
                "Имя переменной может состоять только из букв, цифр и знака \"_\".");
    if (n[0].isDigit()) return QStringLiteral("Имя переменной не может начинаться с цифры.");
    const QString p = clipRight(picture);
    // A picture counts only when it starts with "@": a name of 60 characters with "@n10.2" makes
    // 66 and is refused, while 58 would just fit.
    if (n.size() + (p.startsWith(u'@') ? p.size() : 0) > 64)
        return QStringLiteral("Имя переменной вместе с маской длиннее 64 символов.");
    const QString folded = n.toCaseFolded();
    // Headings are compared too. A group heading carries its band expression as FIELDNAME, so a
    // group on REGION rules out a variable named "region".
    for (const LevelEntry& e : dictionary)
        if (clipRight(e.FIELDNAME).toCaseFolded() == folded)
            return QStringLiteral("Имя %1 уже есть в словаре.").arg(n);
    return QString();
}

}  // namespace vesk
