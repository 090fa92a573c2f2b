/*
 * Evaluates expressions, letting the user decide what happens after a failure, and fills the
 * dictionary with the operators and functions an expression can use. AddStandardFunctions picks
 * the lists in the report's language and appends headings and lists in turn. AddFunctionList cuts
 * each list into entries and finds their localized texts by a key taken from the function's name
 * or from operatorKey. As entries go to the end of the queue, the order of calls is the order of
 * the tree, and the calculated variables' branch has to be added after these.
 */
#include "reports/model/expression_check.h"

#include <QStringList>

#include "platform/expr/evaluate.h"
#include "platform/storage/read_scope.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "reports/model/dictionary.h"
#include "reports/model/local_text.h"

namespace vesk {

namespace {

const QString kLevelQueue = QStringLiteral("LevelQueue");

// Operators such as "<=" get a word as their text key. The match is exact and case-sensitive, and
// an empty result tells AddFunctionList that the name is not an operator, so its texts stay as
// listed.
QString operatorKey(const QString& name) {
    static const struct {
        const char* op;
        const char* key;
    } keys[] = {{"+", "Addition"},
                {"-", "Subtraction"},
                {"*", "Multiplication"},
                {"/", "Division"},
                {"^", "Exponentiation"},
                {"%", "ModulusDivision"},
                {"&", "Concatenation"},
                {"(", "LeftParenthesis"},
                {")", "RightParenthesis"},
                {"[", "LeftSquareBracket"},
                {"]", "RightSquareBracket"},
                {">", "GreaterThan"},
                {"<", "LessThen"},
                {"=", "EqualSign"},
                {"<>", "NotEqual"},
                {">=", "GreaterThanOrEqualTo"},
                {"<=", "LessThanOrEqualTo"},
                {"AND", "AND"},
                {"OR", "OR"},
                {"NOT", "NOT"},
                {"XOR", "XOR"}};
    for (const auto& k : keys)
        if (name == QLatin1String(k.op)) return QLatin1String(k.key);
    return QString();
}

}  // namespace

// Returns the value as text of at most 512 characters. On failure the value is blank and the
// second field tells Abort (true) from Ignore (false), so a caller that must stop has to test that
// field, not the blank value.
ExpressionValue EvaluateExpression(int size, const QString& expression) {
    // Only the first `size` characters are evaluated, and they are also what the error message
    // shows. A negative size is taken as 0, since left() with a negative count would return the
    // whole text.
    const QString text = expression.left(std::max(0, size));
    const Evaluation e = evaluate(text);
    const QString value = e.value.toString().left(512);
    // Both conditions are needed. An expression may properly give a blank text, which is no error,
    // and a value that is not blank is returned without a message even when the evaluation reports
    // an error.
    if (clipRight(value).isEmpty() && !e.ok()) {
        const QString shown =
            LocalText(QStringLiteral("There is an error in expression:"),
                      QStringLiteral("Ошибка в выражении:"), QStringLiteral("Message"),
                      QStringLiteral("EvaluateError")) +
            u' ' + clipRight(text);
        const QString caption =
            LocalText(QStringLiteral("Evaluate error"), QStringLiteral("Ошибка"),
                      QStringLiteral("Caption"), QStringLiteral("EvaluateError")) +
            u' ' + QString::number(e.errorCode) + QStringLiteral(" - ") + e.errorText;
        // No read transaction is held while the user decides.
        storage::endSharedReads();
        // Abort is also the default button, so confirming the message without choosing stops the
        // work rather than carrying on with a blank value.
        const bool aborted = message(shown, caption, Icon::Stop, Button::Abort | Button::Ignore,
                                     Button::Abort) == Button::Abort;
        return {QString(), aborted};
    }
    return {value};
}

// The list alternates description and name: "Addition|+|Subtraction|-" gives two entries. Neither
// part can contain "|" itself, as it would shift all the pairs after it.
void AddFunctionList(LevelQueue& dictionary, const QString& list, std::int16_t icon,
                     std::int32_t level) {
    const QStringList pieces = list.split(u'|');
    // The bound i + 1 skips a last description that has no name, and an empty list adds nothing.
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        QString description = pieces[i];
        QString name = pieces[i + 1];
        const qsizetype paren = name.indexOf(u'(');
        // This test has to come before the general one for functions. Both forms of CHOOSE have
        // the same name before "(", so they would share one key and one translation; the wording
        // of the arguments tells them apart, in either language.
        if (name.startsWith(QLatin1String("CHOOSE"))) {
            const QString key = (name.contains(QLatin1String("if true")) ||
                                 name.contains(QStringLiteral("если истинно")))
                                    ? QStringLiteral("CHOOSE_logical")
                                    : QStringLiteral("CHOOSE_numeric");
            // The list is already in the report's language, so the same text is handed over for
            // both English and Russian.
            description = LocalText(description, description, key, kLevelQueue);
            name = LocalText(name, name, key, QStringLiteral("Prototypes"));
        } else if (paren > 0) {
            // The key is the name up to the parenthesis: "SUB(string,position,length)" gives
            // "SUB". It is the same in the English and Russian lists, whatever the arguments are
            // called. The comparison with 0 leaves out the operator "(", where the parenthesis is
            // the first character, so that it reaches operatorKey below.
            const QString key = name.left(paren);
            description = LocalText(description, description, key, kLevelQueue);
            name = LocalText(name, name, key, QStringLiteral("Prototypes"));
        } else if (const QString key = operatorKey(name); !key.isEmpty()) {
            // Only the description is localized here; the name is the operator itself and has to
            // stay as an expression spells it.
            description = LocalText(description, description, key, kLevelQueue);
        }
        AddDictionaryEntry(dictionary, icon, level, 0, description, name, QString(), QString());
    }
}

// Appends the whole branch each time it is called, without looking for an earlier one, so the
// dictionary should be emptied between calls.
void AddStandardFunctions(LevelQueue& dictionary) {
    // Any language other than exactly "Russian" gets the English lists.
    const bool russian = ReportLanguage == QStringLiteral("Russian");
    const QString groupName = QStringLiteral("----------  Quarnel  ----------");
    // The headings share one filler text as FIELDNAME. Its blanks and dashes cannot occur in a
    // name CheckVariableName accepts, so it never clashes with a variable.
    const auto group = [&](const char* english, const char* russianText, const char* key,
                           std::int16_t icon, std::int32_t level) {
        AddDictionaryEntry(dictionary, icon, level, 0,
                           LocalText(QString::fromUtf8(english), QString::fromUtf8(russianText),
                                     QString::fromUtf8(key), kLevelQueue),
                           groupName, QString(), QString());
    };
    // Entries get level 3, one below the headings at depth 2, and belong to the heading appended
    // last. Each list must therefore directly follow its own group call. The two texts have to
    // offer the same operators and functions in step, as only one of them is used.
    const auto list = [&](const char* english, const char* russianText) {
        AddFunctionList(dictionary, QString::fromUtf8(russian ? russianText : english), 5, 3);
    };

    // Level 0 makes this a root. The headings below have negative levels, so they start closed: -1
    // for the two main parts, -2 for the groups inside them.
    group("Standard", "Стандартные   ", "Standard", 1, 0);
    group("Operators", "Операторы     ", "Operators", 2, -1);
    group("Arithmetic", "Арифметические", "Arithmetic", 2, -2);
    list(
        "Addition|+|Subtraction|-|Multiplication|*|Division|/|Exponentiation|^|Modulus Division|%|"
        "Concatenation|&|Left Parenthesis|(|Right Parenthesis|)|Elemrnt of an array or a string  - "
        "Left Square Bracket|[|Elemrnt of an array or a string - Right Square Bracket|]",
        "Плюс|+|Минус|-|Умножить|*|Делить|/|Возведение в степень|^|Остаток от "
        "деления|%|Конкатенция "
        "(слияние строк)|&|Скобка левая|(|Скобка правая|)|Элемент массива, строки - левая "
        "скобка|[|Элемент массива, строки - правая скобка|]");
    group("Logical", "Логические", "Logical", 2, -2);
    // AND, OR, NOT and XOR have no parenthesis, so AddFunctionList finds their keys through
    // operatorKey, as it does for the comparison signs.
    list(
        "CHOOSE by logical expression|CHOOSE(expression,if true,if false)|CHOOSE by integer "
        "numeric value|CHOOSE(number,value1,value2,value3,...)|Boolean 'AND'|AND|Boolean "
        "'OR'|OR|Boolean 'NOT'|NOT|Boolean 'XOR'|XOR|Greater Than|>|Less Then|<|Equal "
        "Sign|=|Not Equal|<>|Greater Than Or Equal To|>=|Less Than Or Equal To|<=",
        "Выбрать логически|CHOOSE(выражение,если истинно,если ложно)|Выбрать по "
        "номеру|CHOOSE(номер,значение1,значение2,значение3,...)|Логическое 'И'|AND|Логическое "
        "'ИЛИ'|OR|Логическое 'НЕТ'|NOT|Исключающее 'ИЛИ'|XOR|Больше|>|Меньше|<|Равно|=|Не "
        "равно|<>|Больше или равно|>=|Меньше или равно|<=");
    // Going back to depth 1 ends the operators; the groups from here on belong to the functions.
    group("Functions", "Функции", "Functions", 2, -1);
    group("String", "Обработки строк", "String", 2, -2);
    list(
        "Return repeated characters|ALL(string [,length])|Return character from "
        "ASCII|CHR(code)|Return string without trailing spaces|CLIP(string)|Remove formatting "
        "from numeric string|DEFORMAT(string,picture)|Format numbers into a "
        "picture|FORMAT(value,picture)|Search for entry in "
        "list|INLIST(searchstring,liststring,liststring [,liststring...])|Search for "
        "substring|INSTRING(substring,string [,step] [,start])|Return length of "
        "string|LEN(string)|Return lower case|LOWER(string)|Check numeric "
        "string|NUMERIC(string)|Return substring of string|SUB(string,position,length)|Return "
        "upper case|UPPER(string)|Return ASCII value|VAL(symbol)",
        "Повтор|ALL(строка,длина)|Символ из кода|CHR(код)|Отсечение замыкающих "
        "пробелов|CLIP(строка)|Удаление символов маски|DEFORMAT(строка,маска)|Форматировать в "
        "маску|FORMAT(выражение,маска)|Поиск вхождения в список|INLIST(строка,значение,значение "
        "[,значение...])|Поиск подстроки|INSTRING(подстрока,строка,шаг,старт)|Длина "
        "строки|LEN(строка)|Преобразовать в нижний регистр|LOWER(строка)|Проверка: является ли "
        "строка числом?|NUMERIC(строка)|Часть строки|SUB(строка,позиция,длина)|Преобразовать в "
        "верхний регистр|UPPER(строка)|Код из символа|VAL(символ)");
    group("Mathematical", "Математические", "Mathematical", 2, -2);
    list(
        "Return absolute value|ABS(expression)|Check number within "
        "range|INRANGE(expression,low,high)|Truncate fraction|INT(expression)|Return natural "
        "logarithm|LOGE(expression)|Return base 10 logarithm|LOG10(expression)|Return random "
        "number|RANDOM(low,high)|Return rounded number|ROUND(expression,order)|Return square "
        "root|SQRT(expression)",
        "Абсолютное значение|ABS(выражение)|Проверка вхождения в "
        "диапазон|INRANGE(выражение,нижний,верхний)|Целая часть числа|INT(выражение)|Натуральный "
        "логарифм|LOGE(выражение)|Десятичный логарифм|LOG10(выражение)|Случайная величина в "
        "диапазоне|RANDOM(верхний,нижний)|Округлить|ROUND(выражение,модуль)|Корень "
        "квадратный|SQRT(выражение)");
    group("Trigonometric", "Тригонометрические", "Trigonometric", 2, -2);
    list(
        "Return sine|SIN(radians)|Return cosine|COS(radians)|Return tangent|TAN(radians)|Return "
        "arcsine|ASIN(expression)|Return arccosine|ACOS(expression)|Return "
        "arctangent|ATAN(expression)",
        "Синус|SIN(радиан)|Косинус|COS(радиан)|Тангенс|TAN(радиан)|Арксинус|ASIN(выражение)|"
        "Арккосинус|ACOS(выражение)|Арктангенс|ATAN(выражение)");
    group("Date/Time", "Даты/Времени", "Date/Time", 2, -2);
    list(
        "Return system date|TODAY()|Return system time|CLOCK()|Return standard "
        "date|DATE(month,day,year)|ДReturn day of month|DAY(date)|Return month of "
        "date|MONTH(date)|Return year of date|YEAR(date)|Return age from base date|AGE(birthdate "
        "[,base date])",
        "Сегодняшняя дата|TODAY()|Текущее время|CLOCK()|Стандартная дата|DATE(месяц,день,год)|День "
        "месяца|DAY(дата)|Месяц года|MONTH(дата)|Год из даты|YEAR(дата)|Возраст|AGE(от,до)");
}

// "C:\PICS\logo.bmp" gives "LOGO.BMP". Only "\" separates folders here: a path without one comes
// back whole in upper case, and one that ends in "\" gives an empty name.
QString FileNameOfPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'\\');
    return (slash < 0 ? path : path.mid(slash + 1)).toUpper();
}

}  // namespace vesk
