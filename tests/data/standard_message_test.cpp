// The numbered standard messages: texts, boxes, the error part and the
// messages that end the program.

#include "data/standard_message.h"

#include <gtest/gtest.h>

#include <iterator>

#include "data/message_table.h"
#include "data_test_support.h"
#include "platform/storage/errors.h"
#include "platform/ui/dialogs.h"
#include "support/answers.h"

namespace vesk {
namespace {

using test::Answers;

// One call of StandardMessage together with the whole box it must produce. The first four fields
// are the input, the rest is what is expected.
struct MessageCase {
    int number;
    // Put into the text for most messages. For some it selects the wording instead: "put" or
    // "Delete" in message 31, the direction in message 29.
    QString name;
    // The second inserted text. Message 34 uses it as the caption, while message 37 takes its
    // caption from the name and puts this one into the text.
    QString text2;
    int error;  // the current error of the driver when the message is shown
    QString caption;
    QString text;
    Icon icon;
    int buttons;
    // Also serves as the scripted answer, so one value checks both the default button of the box
    // and the value returned to the caller.
    int defaultButton;
};

// Each MessageCase becomes a test of its own, so one wrong text does not hide the others.
class StandardMessageTexts : public ::testing::TestWithParam<MessageCase> {};

// Goes through the full call: the current error is read, the box is built, shown to the scripted
// user, and the answer is returned.
TEST_P(StandardMessageTexts, ShowsTheBoxAsWritten) {
    const MessageCase& c = GetParam();
    // Must come before the call, because the error part of the text is made from the error current
    // at that moment. Code 0 stands for no error.
    storage::setError(c.error);
    Answers answers;
    // The answer is queued before the box is shown, since StandardMessage returns only once it has
    // one.
    answers.push(c.defaultButton);
    EXPECT_EQ(StandardMessage(c.number, c.name, c.text2), c.defaultButton);
    // Holds the box as it was handed to the answerer, so the checks below cover what the user
    // would see.
    const Question& q = answers.lastShown();
    EXPECT_EQ(q.number, c.number);
    EXPECT_EQ(q.caption, c.caption);
    EXPECT_EQ(q.text, c.text);
    EXPECT_EQ(q.icon, c.icon);
    EXPECT_EQ(q.buttons, c.buttons);
    EXPECT_EQ(q.defaultButton, c.defaultButton);
}

// Plain ints, so that button sets can be written as Yes | No in the tables and compared directly
// with the int fields.
constexpr int OK = Button::OK, Yes = Button::Yes, No = Button::No, Retry = Button::Retry,
              Cancel = Button::Cancel, Abort = Button::Abort;
// Short names for the two icons the tables use. Ask is also what the full table test compares with
// the question flag of the box.
const Icon Warn = Icon::Exclamation, Ask = Icon::Question;

// These cases cover the wordings that depend on the input. Message 15 says the record was changed
// elsewhere for errors 0 and 89, but names the error for 40. Message 29 with "вперед " speaks of
// the end of the file despite the trailing blank, and with "назад" of its beginning. Message 31
// speaks of a change for "put" and of a deletion for "Delete".
INSTANTIATE_TEST_SUITE_P(
    Messages, StandardMessageTexts,
    ::testing::Values(
        // An empty name leaves the two blanks around it.
        MessageCase{6,
                    {},
                    {},
                    0,
                    "Процедура не разработана",
                    "Процедура  еще не разработана.",
                    Warn,
                    OK,
                    OK},
        // Trailing blanks of the name are not shown.
        MessageCase{30,
                    "ORGAN.TPS   ",
                    {},
                    2,
                    "Ошибка доступа к файлу",
                    "Невозможно открыть файл ORGAN.TPS. Ошибка - [File Not Found (2)].",
                    Warn,
                    OK,
                    OK},
        MessageCase{15,
                    "ORGANIZ",
                    {},
                    0,
                    "Ошибка обновления записи",
                    "Запись была изменена на другой станции.",
                    Warn,
                    OK,
                    OK},
        MessageCase{15,
                    "ORGANIZ",
                    {},
                    89,
                    "Ошибка обновления записи",
                    "Запись была изменена на другой станции.",
                    Warn,
                    OK,
                    OK},
        MessageCase{15,
                    "ORGANIZ",
                    {},
                    40,
                    "Ошибка обновления записи",
                    "Ошибка - [Creates Duplicate Key (40)] при попытке обновить запись файла. "
                    "Возможная причина "
                    "- ORGANIZ.",
                    Warn,
                    OK,
                    OK},
        MessageCase{34, "Update", "ORGANIZ", 32, "ORGANIZ",
                    "Ошибка - [File Is Already Locked (32)] при попытке начать транзакцию для "
                    "выполнения операции "
                    "[Update]. Транзакция отменена.",
                    Warn, Retry | Cancel, Cancel},
        MessageCase{2,
                    "ORGAN.TPS",
                    {},
                    0,
                    "Ошибка ключевого файла",
                    "Неправильный ключевой файл ORGAN.TPS.  Произвести его переиндексацию?",
                    Ask,
                    Yes | No,
                    Yes},
        MessageCase{29,
                    "вперед ",
                    {},
                    0,
                    "Конец файла",
                    "Достигнут конец просматриваемого файла. Переход к началу файла?",
                    Ask,
                    Yes | No,
                    Yes},
        MessageCase{29,
                    "назад",
                    {},
                    0,
                    "Начало файла",
                    "Достигнуто начало просматриваемого файла. Переход к концу файла?",
                    Ask,
                    Yes | No,
                    Yes},
        MessageCase{31, "put", "ArchRptM.ARF", 35, "Ошибка в процессе изменения записи",
                    "Ошибка - [Record Not Found (35)] при изменении записи файла ArchRptM.ARF.",
                    Warn, OK, OK},
        MessageCase{31, "Delete", "ArchRptM.ARF", 35, "Ошибка в процессе удаления записи",
                    "Ошибка - [Record Not Found (35)] при удалениии записи файла ArchRptM.ARF.",
                    Warn, OK, OK},
        MessageCase{7,
                    {},
                    {},
                    35,
                    "",
                    "Невозможен поиск по ключу. Ошибка - [ Record Not Found (35). Добавление "
                    "записи не выполнено.",
                    Warn,
                    OK,
                    OK},
        MessageCase{37, "Валюта", "VALUTA", 0, "Валюта",
                    "Запись была добавлена в файл VALUTA. Вы хотите добавить следующую запись?",
                    Ask, Yes | No, Yes},
        MessageCase{16,
                    {},
                    {},
                    0,
                    "Ошибка обновления записи",
                    "Ошибка при попытке изменения записи. Повторить запись?",
                    Warn,
                    Yes | No | Cancel,
                    Cancel},
        MessageCase{33,
                    {},
                    {},
                    0,
                    "Запись изменена",
                    "Сохранить изменения в этой записи?",
                    Ask,
                    Yes | No | Cancel,
                    No},
        MessageCase{102, "Delete", "VESK.TPS", 40, "Ошибка транзакции",
                    "Невозможно завершить транзацию для операции [Delete]. Ошибка - [Creates "
                    "Duplicate Key (40)] "
                    "при обновлении файла "
                    "VESK.TPS. Файлы восстановлены.",
                    Warn, OK | Abort, OK}));

// --- Every message, as the users know it ----------------------------------------

struct MessageRow {
    // The number callers pass. Numbers run from 1 to 38 and from 100 to 102, with nothing in
    // between.
    int number;
    // UTF-16 literals, turned into QString only when compared, so the table itself stays constant
    // data.
    const char16_t* caption;
    // The complete text with N, T and E (5) already in place. A swapped name and second text would
    // therefore show up as a difference.
    const char16_t* text;
    Icon icon;
    int buttons;
    int defaultButton;
    // True when answering the box ends the program whatever the button. Message 2 has false here,
    // because only the answer No ends it; that is checked separately through endsOnNo.
    bool endsProgram;
};

// Each message with the name "N", the second text "T" and the error part
// "E (5)" of an error with code 5.
const MessageRow kAllMessages[] = {
    {1, u"Недопустимая структура файла",
     u"Файл N не соответствует описанию. Нажмите OK для завершения программы.", Warn, OK, OK, true},
    {2, u"Ошибка ключевого файла", u"Неправильный ключевой файл N.  Произвести его переиндексацию?",
     Ask, Yes | No, Yes, false},
    {3, u"Ошибка при переиндексации ключа",
     u"Ошибка - [E (5)] при переиндексации ключа N. Нажмите OK для завершения программы.", Warn, OK,
     OK, true},
    {4, u"Ошибка создания файла",
     u"Ошибка - [E (5)] при создании N. Нажмите OK для завершения программы.", Warn, OK, OK, true},
    {5, u"Ошибка открытия файла",
     u"Ошибка - [E (5)] при открытии созданного файла [N]. Нажмите OK для завершения программы.",
     Warn, OK, OK, true},
    {6, u"Процедура не разработана", u"Процедура N еще не разработана.", Warn, OK, OK, false},
    {7, u"", u"Невозможен поиск по ключу. Ошибка - [ E (5). Добавление записи не выполнено.", Warn,
     OK, OK, false},
    {8, u"Ошибка диапазона", u"Значение N должно быть меньше, чем T.", Warn, OK, OK, false},
    {9, u"Ошибка диапазона", u"Значение N должно быть больше, чем T.", Warn, OK, OK, false},
    {10, u"Ошибка диапазона", u"Значение N должно быть в диапазоне между T.", Warn, OK, OK, false},
    {11, u"Ошибка содержимого поля", u"Значение N должно содержаться в файле T", Warn, OK, OK,
     false},
    {12, u"Нарушение ссылочной целостности",
     u"На эту запись ссылаются записи файла N. Изменение связанных полей запрещено. Восстановлены "
     u"первоначальные значения.",
     Warn, OK, OK, false},
    {13, u"Нарушение ссылочной целостности",
     u"На эту запись ссылаются записи файла N. Невозможно удалить запись пока существуют эти "
     u"ссылки.",
     Warn, OK, OK, false},
    {14, u"Ошибка добавления записи", u"Ошибка при попытке добавления записи. Ошибка - [E (5)].",
     Warn, OK, OK, false},
    {15, u"Ошибка обновления записи",
     u"Ошибка - [E (5)] при попытке обновить запись файла. Возможная причина - N.", Warn, OK, OK,
     false},
    {16, u"Ошибка обновления записи", u"Ошибка при попытке изменения записи. Повторить запись?",
     Warn, Yes | No | Cancel, Cancel, false},
    {17, u"Ошибка при удалении записи", u"Ошибка - [E (5)] при попытке удалить запись файла N.",
     Warn, OK, OK, false},
    {18, u"Ошибка удаления записи", u"Ошибка при удалении записи. Повторить удаление?", Warn,
     Yes | No | Cancel, Cancel, false},
    {19, u"Недопустимый запрос",
     u"На данный момент добавление записей в файл запрещено! Нажмите OK для возврата.", Warn, OK,
     OK, false},
    {20, u"Недопустимый запрос",
     u"На данный момент изменение записей файла запрещено! Нажмите OK для возврата.", Warn, OK, OK,
     false},
    {21, u"Недопустимый запрос",
     u"На данный момент удаление записей файла запрещено! Нажмите OK для возврата.", Warn, OK, OK,
     false},
    {22, u"Ошибка создания файла",
     u"Файл N не найден. В описании структуры файла отсутсвует атрибут CREATE. Нажмите OK для "
     u"завершения программы.",
     Warn, OK, OK, true},
    {23, u"Отмена изменений", u"Вы уверены в том, что хотите отменить изменения в этой записи?",
     Ask, Yes | No, No, false},
    {24, u"Дубликат в ключе", u"При обновлении файла возник недопустимый дубликат в ключе [N].",
     Warn, OK, OK, false},
    {25, u"Ошибка автонумерации", u"Ошибка автонумерации ключевого поля записи - [E (5)].", Warn,
     Retry | Cancel, Cancel, false},
    {26, u"Ошибка загрузки файла", u"Ошибка при загрузке файла N. Ошибка - [E (5)].", Warn, OK, OK,
     false},
    {27, u"Загрузка файла", u"Вы уверены в том, что хотите прекратить загрузку файла N?", Ask,
     OK | Cancel, Cancel, false},
    {28, u"Ошибка загрузки файла", u"Файл N совершенно пустой. Длина файла - 0.", Warn, OK, OK,
     false},
    {29, u"Начало файла", u"Достигнуто начало просматриваемого файла. Переход к концу файла?", Ask,
     Yes | No, Yes, false},
    {30, u"Ошибка доступа к файлу", u"Невозможно открыть файл N. Ошибка - [E (5)].", Warn, OK, OK,
     false},
    {31, u"Ошибка в процессе удаления записи", u"Ошибка - [E (5)] при удалениии записи файла T.",
     Warn, OK, OK, false},
    {32, u"Удаление записи", u"Вы уверены в том, что хотите удалить эту запись?", Ask, Yes | No, No,
     false},
    {33, u"Запись изменена", u"Сохранить изменения в этой записи?", Ask, Yes | No | Cancel, No,
     false},
    {34, u"T",
     u"Ошибка - [E (5)] при попытке начать транзакцию для выполнения операции [N]. Транзакция "
     u"отменена.",
     Warn, Retry | Cancel, Cancel, false},
    {35, u"Ошибка считывания записи", u"Ошибка - [E (5)] при считывании записи файла N.", Warn, OK,
     OK, false},
    {36, u"Ошибка открытия представления",
     u"Ошибка - [E (5)] при открытии представления (VIEW). Фильтр и ограничения диапазона "
     u"игнорируются.",
     Warn, OK, OK, false},
    {37, u"N", u"Запись была добавлена в файл T. Вы хотите добавить следующую запись?", Ask,
     Yes | No, Yes, false},
    {38, u"Ошибка обновления записи",
     u"Запись была изменена на другой станции. Вы можете их увидеть. Используйте ту же кнопку или "
     u"Ctrl+ для обновления измененных данных.",
     Warn, OK, OK, false},
    {100, u"Ошибка обработки очереди", u"Ошибка - [E (5)] при обработке очереди.", Warn, OK, OK,
     false},
    {101, u"Ошибка создания директории", u"Ошибка - [E (5)] при создании директории [N].", Warn, OK,
     OK, false},
    {102, u"Ошибка транзакции",
     u"Невозможно завершить транзацию для операции [N]. Ошибка - [E (5)] при обновлении файла T. "
     u"Файлы восстановлены.",
     Warn, OK | Abort, OK, false},
};

// Compares the complete table with standardMessageText, which only builds the box. Nothing is
// shown and no answer is needed, so even the messages that end the program can be checked in this
// process.
TEST(StandardMessage, EveryMessageHasItsCaptionTextIconAndButtons) {
    // 38 messages from 1 to 38 plus 3 from 100 to 102 make 41. The check catches a row lost from
    // or added to the table.
    ASSERT_EQ(std::size(kAllMessages), 41u);
    for (const MessageRow& m : kAllMessages) {
        // Adds the message number to every failure in the loop, since the expectations below do
        // not name it.
        SCOPED_TRACE(m.number);
        // The error part is passed in ready-made and the code separately. The code still matters:
        // with 5, message 15 takes the wording that names the error, where 0 or 89 would give the
        // other one.
        const std::optional<MessageBoxText> box = standardMessageText(
            m.number, QStringLiteral("N"), QStringLiteral("T"), QStringLiteral("E (5)"), 5);
        // Stops here if the number is unknown, because the checks below dereference the optional.
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->caption, QString::fromUtf16(m.caption));
        EXPECT_EQ(box->text, QString::fromUtf16(m.text));
        // The box keeps only whether it is a question, so the icon of the row is reduced to that:
        // Ask gives true, Warn gives false.
        EXPECT_EQ(box->question, m.icon == Ask);
        EXPECT_EQ(box->buttons, m.buttons);
        EXPECT_EQ(box->defaultButton, m.defaultButton);
        EXPECT_EQ(box->endsProgram, m.endsProgram);
        // Message 2 offers to rebuild the keys, and it is the one message where answering No ends
        // the program.
        EXPECT_EQ(box->endsOnNo, m.number == 2);
    }
    // The numbers just outside both ranges: 0 before 1, 39 and 99 at the edges of the gap, and 103
    // after 102.
    for (int number : {0, 39, 99, 103}) EXPECT_FALSE(standardMessageText(number, {}, {}, {}, 0));
}

// Callers get 0 for a number that has no message, and the user is not disturbed.
TEST(StandardMessage, UnknownNumberShowsNothingAndReturnsZero) {
    Answers answers;
    // No answer is queued, as no box may appear. The negative number is tried here in addition to
    // the edges of the ranges.
    for (int number : {0, 39, 99, 103, -1}) EXPECT_EQ(StandardMessage(number, "X"), 0) << number;
    EXPECT_TRUE(answers.shown().isEmpty());
}

// AbortTransaction keeps the error that caused the abort, so that a later error from the rollback
// does not replace it in the message. The kept error serves one message and is then forgotten.
TEST(StandardMessage, KeptErrorIsUsedOnceThenTheCurrentOne) {
    Answers answers;
    storage::setError(storage::RecordChanged);
    // No transaction is started on it; keeping the error does not depend on one being open.
    storage::Transaction none;
    AbortTransaction(none);                      // keeps 89
    // From here the current error is 35 while the kept one is 89, so the text of the next message
    // shows which of them was used.
    storage::setError(storage::RecordNotFound);  // what a rollback might leave
    answers.push(Button::OK);
    // Message 15 names the error for codes other than 0 and 89. The text about another station
    // therefore proves that 89 was taken and not the current 35.
    StandardMessage(15, "ORGANIZ");
    EXPECT_EQ(answers.lastShown().text, "Запись была изменена на другой станции.");
    // Showing the message must empty the kept error, or the next message would report a failure
    // that is long over.
    EXPECT_TRUE(SavedFileError.empty());

    answers.push(Button::OK);
    // The first 35 is the message number; the (35) in the expected text is the error code, Record
    // Not Found, which is still current from before.
    StandardMessage(35, "VESK_PORUCH");
    EXPECT_EQ(answers.lastShown().text,
              "Ошибка - [Record Not Found (35)] при считывании записи файла VESK_PORUCH.");
}

// An error of the file system brings its own text, which must appear in place of a driver error
// name, with the code in parentheses as usual.
TEST(StandardMessage, FileSystemErrorShowsTheSystemsTextAndCode) {
    Answers answers;
    // Sets both the code and the text. The message must show this very text and not look up a name
    // for 28 among the driver errors.
    storage::setFileError(28, "No space left on device");
    answers.push(Button::OK);
    StandardMessage(17, "VALUTA");
    EXPECT_EQ(answers.lastShown().text,
              "Ошибка - [No space left on device (28)] при попытке удалить запись файла VALUTA.");

    // The same through a kept error.
    storage::setFileError(13, "Permission denied");
    // The error is kept first and the current one cleared afterwards, so the text and the code can
    // only come from the kept error. This shows that the text is kept along with the number.
    storage::Transaction none;
    AbortTransaction(none);
    // Without this the current error would still be 13 and the check would pass even if nothing
    // had been kept.
    storage::clearError();
    answers.push(Button::OK);
    StandardMessage(35, "KONFIG");
    EXPECT_EQ(answers.lastShown().text,
              "Ошибка - [Permission denied (13)] при считывании записи файла KONFIG.");
}

// Yes means that the caller goes on to rebuild the keys, so the call must return. The answer No
// ends the program and is therefore tested in a station run further down.
TEST(StandardMessage, MessageTwoAnsweredYesReturnsToTheCaller) {
    Answers answers;
    answers.push(Button::Yes);
    EXPECT_EQ(StandardMessage(2, "ORGAN.TPS"), Button::Yes);
}

// --- Messages that end the program -------------------------------------------

struct EndingCase {
    // Passed to the station as text, and expected again at the start of the box it records.
    int number;
    // The button the scripted user presses. It decides the outcome for message 2, which appears
    // below once with No and once with Yes.
    int answer;
    // 1 when the message ended the program, 0 when the call returned and the run finished
    // normally.
    int exitCode;
};

// Kept apart from the text cases, because each of these needs a whole program run instead of a
// call.
class MessagesThatEndTheProgram : public ::testing::TestWithParam<EndingCase> {};

// Covers both sides: messages that must end the program and, for contrast, answers after which it
// must go on.
TEST_P(MessagesThatEndTheProgram, ExitWithFailureAfterTheBox) {
    test::DataFolder folder;
    const EndingCase c = GetParam();
    // A message that ends the program would end the test program too, so it is shown in a station
    // run, which reports the exit code and the boxes asked.
    const test::StationRun run = test::runStation(folder.path(), "standard-message",
                                                  {QString::number(c.number)}, {c.answer});
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Exactly one box: the program must neither end silently nor report its ending a second time.
    ASSERT_EQ(run.asked.size(), 1) << "no further box after the message";
    // A recorded box starts with its number and a bar. Including the bar keeps message 2 from
    // matching a box that starts with 22.
    EXPECT_TRUE(run.asked[0].startsWith(QString::number(c.number) + "|"));
}

// 1, 3, 4, 5 and 22 are the rows marked endsProgram in the table above. Message 2 ends with 1 on
// No and goes on with 0 on Yes, and 30 stands for an ordinary message that returns. A message
// newly marked as ending the program belongs here as well.
INSTANTIATE_TEST_SUITE_P(Messages, MessagesThatEndTheProgram,
                         ::testing::Values(EndingCase{1, OK, 1}, EndingCase{3, OK, 1},
                                           EndingCase{4, OK, 1}, EndingCase{5, OK, 1},
                                           EndingCase{22, OK, 1}, EndingCase{2, No, 1},
                                           EndingCase{2, Yes, 0}, EndingCase{30, OK, 0}));

}  // namespace
}  // namespace vesk
