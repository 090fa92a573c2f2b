// The numbered standard messages: texts, boxes, the error part and the
// messages that end the program.

#include "data/standard_message.h"

#include <gtest/gtest.h>

#include "data_test_support.h"
#include "platform/storage/errors.h"
#include "platform/ui/dialogs.h"
#include "support/answers.h"

namespace vesk {
namespace {

using test::Answers;

struct MessageCase {
    int number;
    QString name;
    QString text2;
    int error;  // the current error of the driver when the message is shown
    QString caption;
    QString text;
    Icon icon;
    int buttons;
    int defaultButton;
};

class StandardMessageTexts : public ::testing::TestWithParam<MessageCase> {};

TEST_P(StandardMessageTexts, ShowsTheBoxAsWritten) {
    const MessageCase& c = GetParam();
    storage::setError(c.error);
    Answers answers;
    answers.push(c.defaultButton);
    EXPECT_EQ(StandardMessage(c.number, c.name, c.text2), c.defaultButton);
    const Question& q = answers.lastShown();
    EXPECT_EQ(q.number, c.number);
    EXPECT_EQ(q.caption, c.caption);
    EXPECT_EQ(q.text, c.text);
    EXPECT_EQ(q.icon, c.icon);
    EXPECT_EQ(q.buttons, c.buttons);
    EXPECT_EQ(q.defaultButton, c.defaultButton);
}

constexpr int OK = Button::OK, Yes = Button::Yes, No = Button::No, Retry = Button::Retry,
              Cancel = Button::Cancel, Abort = Button::Abort;
const Icon Warn = Icon::Exclamation, Ask = Icon::Question;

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

TEST(StandardMessage, UnknownNumberShowsNothingAndReturnsZero) {
    Answers answers;
    for (int number : {0, 39, 99, 103, -1}) EXPECT_EQ(StandardMessage(number, "X"), 0) << number;
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST(StandardMessage, KeptErrorIsUsedOnceThenTheCurrentOne) {
    Answers answers;
    storage::setError(storage::RecordChanged);
    storage::Transaction none;
    AbortTransaction(none);                      // keeps 89
    storage::setError(storage::RecordNotFound);  // what a rollback might leave
    answers.push(Button::OK);
    StandardMessage(15, "ORGANIZ");
    EXPECT_EQ(answers.lastShown().text, "Запись была изменена на другой станции.");
    EXPECT_TRUE(SavedFileError.empty());

    answers.push(Button::OK);
    StandardMessage(35, "VESK_PORUCH");
    EXPECT_EQ(answers.lastShown().text,
              "Ошибка - [Record Not Found (35)] при считывании записи файла VESK_PORUCH.");
}

TEST(StandardMessage, FileSystemErrorShowsTheSystemsTextAndCode) {
    Answers answers;
    storage::setFileError(28, "No space left on device");
    answers.push(Button::OK);
    StandardMessage(17, "VALUTA");
    EXPECT_EQ(answers.lastShown().text,
              "Ошибка - [No space left on device (28)] при попытке удалить запись файла VALUTA.");

    // The same through a kept error.
    storage::setFileError(13, "Permission denied");
    storage::Transaction none;
    AbortTransaction(none);
    storage::clearError();
    answers.push(Button::OK);
    StandardMessage(35, "KONFIG");
    EXPECT_EQ(answers.lastShown().text,
              "Ошибка - [Permission denied (13)] при считывании записи файла KONFIG.");
}

TEST(StandardMessage, MessageTwoAnsweredYesReturnsToTheCaller) {
    Answers answers;
    answers.push(Button::Yes);
    EXPECT_EQ(StandardMessage(2, "ORGAN.TPS"), Button::Yes);
}

// --- Messages that end the program -------------------------------------------

struct EndingCase {
    int number;
    int answer;
    int exitCode;
};

class MessagesThatEndTheProgram : public ::testing::TestWithParam<EndingCase> {};

TEST_P(MessagesThatEndTheProgram, ExitWithFailureAfterTheBox) {
    test::DataFolder folder;
    const EndingCase c = GetParam();
    const test::StationRun run = test::runStation(folder.path(), "standard-message",
                                                  {QString::number(c.number)}, {c.answer});
    EXPECT_EQ(run.exitCode, c.exitCode);
    ASSERT_EQ(run.asked.size(), 1) << "no further box after the message";
    EXPECT_TRUE(run.asked[0].startsWith(QString::number(c.number) + "|"));
}

INSTANTIATE_TEST_SUITE_P(Messages, MessagesThatEndTheProgram,
                         ::testing::Values(EndingCase{1, OK, 1}, EndingCase{3, OK, 1},
                                           EndingCase{4, OK, 1}, EndingCase{5, OK, 1},
                                           EndingCase{22, OK, 1}, EndingCase{2, No, 1},
                                           EndingCase{2, Yes, 0}, EndingCase{30, OK, 0}));

}  // namespace
}  // namespace vesk
