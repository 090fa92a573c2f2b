/*
 * Holds the numbered standard messages as a table of patterns and turns one of them into a ready
 * box description. A call to standardMessageText finds the row by number, puts the caller's texts
 * into caption and text through fill, copies icon, buttons and ending rule, and last rewords a few
 * messages whose meaning depends on the error code or on the operation passed as name.
 * StandardMessage takes the result, shows the box and acts on the ending flags. The data kept here
 * is constant, so calls do not affect one another.
 */
#include "data/message_table.h"

#include <utility>

#include "platform/text/text.h"

namespace vesk {

namespace {

// One bit for each button, so a row can add several up: Yes | No | Cancel is 2 + 4 + 64 = 70. The
// answer comes back in the same numbers and callers compare it with them, as in
// StandardMessage(32) == 2, so these values cannot be changed here alone.
constexpr int OK = 1, Yes = 2, No = 4, Abort = 8, Retry = 16, Cancel = 64;

struct Row {
    // Looked up by value, so rows need not be in order or without gaps (38 is followed by 100). A
    // number must stand only once: the search runs through all rows and would take the last match.
    int number;
    const char16_t* caption;
    const char16_t* text;
    // Chooses the icon alone: messages 16 and 18 ask something and still have false here.
    bool question;
    int buttons;
    // A single bit, and one that is also set in buttons; every row below keeps to this.
    int defaultButton;
    // Ends the program whatever the answer. Message 2 has false, as only its No does so;
    // standardMessageText marks that case separately.
    bool ends;
};

// <name>, <text2> and <error> stand for the caller's two texts and the error
// part. The texts are the users' familiar ones, letter for letter.
const Row kRows[] = {
    {1, u"Недопустимая структура файла",
     u"Файл <name> не соответствует описанию. Нажмите OK для завершения программы.", false, OK, OK,
     true},
    {2, u"Ошибка ключевого файла",
     u"Неправильный ключевой файл <name>.  Произвести его переиндексацию?", true, Yes | No, Yes,
     false},
    {3, u"Ошибка при переиндексации ключа",
     u"Ошибка - [<error>] при переиндексации ключа <name>. Нажмите OK для завершения программы.",
     false, OK, OK, true},
    {4, u"Ошибка создания файла",
     u"Ошибка - [<error>] при создании <name>. Нажмите OK для завершения программы.", false, OK, OK,
     true},
    {5, u"Ошибка открытия файла",
     u"Ошибка - [<error>] при открытии созданного файла [<name>]. Нажмите OK для завершения "
     u"программы.",
     false, OK, OK, true},
    {6, u"Процедура не разработана", u"Процедура <name> еще не разработана.", false, OK, OK, false},
    {7, u"", u"Невозможен поиск по ключу. Ошибка - [ <error>. Добавление записи не выполнено.",
     false, OK, OK, false},
    {8, u"Ошибка диапазона", u"Значение <name> должно быть меньше, чем <text2>.", false, OK, OK,
     false},
    {9, u"Ошибка диапазона", u"Значение <name> должно быть больше, чем <text2>.", false, OK, OK,
     false},
    {10, u"Ошибка диапазона", u"Значение <name> должно быть в диапазоне между <text2>.", false, OK,
     OK, false},
    {11, u"Ошибка содержимого поля", u"Значение <name> должно содержаться в файле <text2>", false,
     OK, OK, false},
    {12, u"Нарушение ссылочной целостности",
     u"На эту запись ссылаются записи файла <name>. Изменение связанных полей запрещено. "
     u"Восстановлены "
     u"первоначальные значения.",
     false, OK, OK, false},
    {13, u"Нарушение ссылочной целостности",
     u"На эту запись ссылаются записи файла <name>. Невозможно удалить запись пока существуют эти "
     u"ссылки.",
     false, OK, OK, false},
    {14, u"Ошибка добавления записи", u"Ошибка при попытке добавления записи. Ошибка - [<error>].",
     false, OK, OK, false},
    {15, u"Ошибка обновления записи",
     u"Ошибка - [<error>] при попытке обновить запись файла. Возможная причина - <name>.", false,
     OK, OK, false},
    {16, u"Ошибка обновления записи", u"Ошибка при попытке изменения записи. Повторить запись?",
     false, Yes | No | Cancel, Cancel, false},
    {17, u"Ошибка при удалении записи",
     u"Ошибка - [<error>] при попытке удалить запись файла <name>.", false, OK, OK, false},
    {18, u"Ошибка удаления записи", u"Ошибка при удалении записи. Повторить удаление?", false,
     Yes | No | Cancel, Cancel, false},
    {19, u"Недопустимый запрос",
     u"На данный момент добавление записей в файл запрещено! Нажмите OK для возврата.", false, OK,
     OK, false},
    {20, u"Недопустимый запрос",
     u"На данный момент изменение записей файла запрещено! Нажмите OK для возврата.", false, OK, OK,
     false},
    {21, u"Недопустимый запрос",
     u"На данный момент удаление записей файла запрещено! Нажмите OK для возврата.", false, OK, OK,
     false},
    {22, u"Ошибка создания файла",
     u"Файл <name> не найден. В описании структуры файла отсутсвует атрибут CREATE. Нажмите OK для "
     u"завершения "
     u"программы.",
     false, OK, OK, true},
    {23, u"Отмена изменений", u"Вы уверены в том, что хотите отменить изменения в этой записи?",
     true, Yes | No, No, false},
    {24, u"Дубликат в ключе",
     u"При обновлении файла возник недопустимый дубликат в ключе [<name>].", false, OK, OK, false},
    {25, u"Ошибка автонумерации", u"Ошибка автонумерации ключевого поля записи - [<error>].", false,
     Retry | Cancel, Cancel, false},
    {26, u"Ошибка загрузки файла", u"Ошибка при загрузке файла <name>. Ошибка - [<error>].", false,
     OK, OK, false},
    {27, u"Загрузка файла", u"Вы уверены в том, что хотите прекратить загрузку файла <name>?", true,
     OK | Cancel, Cancel, false},
    {28, u"Ошибка загрузки файла", u"Файл <name> совершенно пустой. Длина файла - 0.", false, OK,
     OK, false},
    {29, u"Начало файла", u"Достигнуто начало просматриваемого файла. Переход к концу файла?", true,
     Yes | No, Yes, false},
    {30, u"Ошибка доступа к файлу", u"Невозможно открыть файл <name>. Ошибка - [<error>].", false,
     OK, OK, false},
    {31, u"Ошибка в процессе удаления записи",
     u"Ошибка - [<error>] при удалениии записи файла <text2>.", false, OK, OK, false},
    {32, u"Удаление записи", u"Вы уверены в том, что хотите удалить эту запись?", true, Yes | No,
     No, false},
    {33, u"Запись изменена", u"Сохранить изменения в этой записи?", true, Yes | No | Cancel, No,
     false},
    {34, u"<text2>",
     u"Ошибка - [<error>] при попытке начать транзакцию для выполнения операции [<name>]. "
     u"Транзакция отменена.",
     false, Retry | Cancel, Cancel, false},
    {35, u"Ошибка считывания записи", u"Ошибка - [<error>] при считывании записи файла <name>.",
     false, OK, OK, false},
    {36, u"Ошибка открытия представления",
     u"Ошибка - [<error>] при открытии представления (VIEW). Фильтр и ограничения диапазона "
     u"игнорируются.",
     false, OK, OK, false},
    {37, u"<name>", u"Запись была добавлена в файл <text2>. Вы хотите добавить следующую запись?",
     true, Yes | No, Yes, false},
    {38, u"Ошибка обновления записи",
     u"Запись была изменена на другой станции. Вы можете их увидеть. Используйте ту же кнопку или "
     u"Ctrl+ для "
     u"обновления измененных данных.",
     false, OK, OK, false},
    {100, u"Ошибка обработки очереди", u"Ошибка - [<error>] при обработке очереди.", false, OK, OK,
     false},
    {101, u"Ошибка создания директории", u"Ошибка - [<error>] при создании директории [<name>].",
     false, OK, OK, false},
    {102, u"Ошибка транзакции",
     u"Невозможно завершить транзацию для операции [<name>]. Ошибка - [<error>] при обновлении "
     u"файла <text2>. "
     u"Файлы восстановлены.",
     false, OK | Abort, OK, false},
};

// One pass, so a name that happens to contain "<error>" stays as typed.
QString fill(const char16_t* pattern, const QString& name, const QString& text2,
             const QString& error) {
    const QString p = QString::fromUtf16(pattern);
    const std::pair<QLatin1StringView, const QString*> holes[] = {
        {QLatin1StringView("<name>"), &name},
        {QLatin1StringView("<text2>"), &text2},
        {QLatin1StringView("<error>"), &error}};
    QString out;
    // The index moves only in the body: by the length of a hole just filled, or by one character
    // just copied. With the pattern "Файл <name> не" and the name "ORG", five characters are
    // copied, at i = 5 the hole matches, out becomes "Файл ORG" and i goes on to 11.
    for (qsizetype i = 0; i < p.size();) {
        bool filled = false;
        for (const auto& [hole, value] : holes) {
            if (QStringView(p).mid(i).startsWith(hole)) {
                out += *value;
                i += hole.size();
                filled = true;
                break;
            }
        }
        // A "<" that begins none of the three holes is copied like an ordinary character.
        if (!filled) out += p[i++];
    }
    return out;
}

}  // namespace

std::optional<MessageBoxText> standardMessageText(int number, const QString& name,
                                                  const QString& text2, const QString& errorPart,
                                                  int errorCode) {
    const Row* row = nullptr;
    for (const Row& r : kRows)
        if (r.number == number) row = &r;
    if (!row) return std::nullopt;

    MessageBoxText box;
    // The caption is a pattern too: in messages 34 and 37 it is nothing but a hole, so an empty
    // name leaves message 37 without a caption.
    box.caption = fill(row->caption, name, text2, errorPart);
    box.text = fill(row->text, name, text2, errorPart);
    box.question = row->question;
    box.buttons = row->buttons;
    box.defaultButton = row->defaultButton;
    box.endsProgram = row->ends;
    // Refusing to have the key file rebuilt ends the program; after Yes it goes on.
    box.endsOnNo = number == 2;

    const QString op = toUpperRu(name);  // name comes clipped already
    // The rewordings come after the fill because they replace its result; icon, buttons and
    // default button of the row stay.
    switch (number) {
        case 15:
            // With these two codes the filled pattern is dropped, so neither the error nor the
            // name is shown; the caption stays.
            if (errorCode == 0 || errorCode == 89)
                box.text = QStringLiteral("Запись была изменена на другой станции.");
            break;
        case 29:
            // The name carries a direction here, not a file: going forward one meets the end of
            // the file, so caption and text turn round. Yes then agrees to a jump to the start.
            if (op == QStringLiteral("ВПЕРЕД")) {
                box.caption = QStringLiteral("Конец файла");
                box.text = QStringLiteral(
                    "Достигнут конец просматриваемого файла. Переход к началу файла?");
            }
            break;
        case 31:
            // The row speaks of deleting; the name PUT marks a change of a record instead. The new
            // pattern has holes of its own and so must go through fill again, unlike the fixed
            // texts above.
            if (op == QStringLiteral("PUT")) {
                box.caption = QStringLiteral("Ошибка в процессе изменения записи");
                box.text = fill(u"Ошибка - [<error>] при изменении записи файла <text2>.", name,
                                text2, errorPart);
            }
            break;
        default:
            break;
    }
    return box;
}

}  // namespace vesk
