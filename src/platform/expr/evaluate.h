#pragma once
// The expression language of list filters, template formulas, band
// conditions, sort expressions and totals.
//
// Terms: numbers (12, 12.50, .5), texts in single quotes ('it''s' holds a
// quote), bound names (binding.h), function calls, ( ) for grouping, and
// [ ] after a term: text[i] is the i-th character, text[i:j] characters i
// to j; NAME[i] of a name that is not bound itself reads the bound element
// NAME_i (array fields are bound as "VAL:CEL_1", "VAL:CEL_2", ...).
//
// Operators, tightest first:
//   ^                      power (right to left: 2^3^2 = 2^9)
//   - +  (unary)
//   * / %                  % is the remainder, with the sign of the left side
//   + -
//   &                      concatenation of the texts of both sides
//   = <> ~= < > <= >= =< => ~< ~>     (~< is "not less", ~> "not greater")
//   NOT ~                  (unary)
//   AND
//   OR XOR
// Comparisons, NOT, AND, OR and XOR give 1 or 0. AND and OR skip their right
// side when the left side decides; CHOOSE evaluates only the chosen value.
//
// Typing: a text used as a number reads as a decimal number (blank or not a
// number reads as 0). Decimal numbers stay exact (0.1 + 0.2 = 0.3; division
// keeps 31 significant digits); reals appear only where an operand is real
// or a function is real-valued (SQRT, LOGE, SIN, ...). A comparison of two
// texts compares them as texts (trailing blanks ignored, the locale's
// collation order); otherwise both sides are compared as numbers.
//
// Functions (names without regard to case):
//   text:  ALL(text[,length]) CHR(code) CLIP(text) DEFORMAT(text,picture)
//          FORMAT(value,picture) INLIST(text,value,value[,value...])
//          INSTRING(sub,text[,step[,start]]) LEN(text) LOWER(text)
//          NUMERIC(text) SUB(text,position,length) UPPER(text) VAL(character)
//          CHR and VAL use the Windows Cyrillic code page (CHR(192) = 'А').
//   maths: ABS INRANGE(value,low,high) INT LOGE LOG10 RANDOM(low,high)
//          ROUND(value,order) SQRT
//   trig:  SIN COS TAN ASIN ACOS ATAN (radians)
//   dates: TODAY() CLOCK() DATE(month,day,year) DAY(date) MONTH(date)
//          YEAR(date) AGE(birth[,base]) -- dates are day numbers, times time
//          values (platform/values/calendar.h); AGE gives whole years
//   CHOOSE(condition,if true,if false)       exactly three arguments
//   CHOOSE(number,value1,value2,value3,...)  four or more; out of range
//                                            gives the last value
// Nothing in the language reads or writes files or runs commands.
//
// A text value holds at most kMaxTextLength characters: an operation that
// would build a longer one (ALL, &, FORMAT, ...) fails with "Invalid
// argument" naming it. With that bound and no loops in the language, every
// operation costs at most a pass or two over its texts, so no formula or
// filter holds the program up for long.
//
// Parsed expressions are kept by their text, so evaluating the same text
// again does no parsing; name look-ups are kept until the thread's
// bindings change.

#include <QString>
#include <vector>

#include "platform/values/value.h"

namespace vesk {

// Far beyond any field or printed text.
inline constexpr qsizetype kMaxTextLength = 65536;

// Error codes of an evaluation (0 = none). Texts: errorTextOf().
enum ExpressionError : int {
    ExprOk = 0,
    ExprSyntax = 800,           // "Invalid expression"
    ExprUnknownName = 801,      // "Unknown name"          (variable, field or function)
    ExprParameterCount = 802,   // "Wrong number of parameters"
    ExprDivisionByZero = 803,   // "Division by zero"
    ExprInvalidArgument = 804,  // "Invalid argument"      (SQRT(-1), LOGE(0), ROUND(x,0), ...)
    ExprTooComplex = 805,       // "Expression too complex" (nesting too deep)
};

struct Evaluation {
    Value value;  // blank after an error
    int errorCode = 0;
    QString errorText;  // the code's text, with the offending name where there is one
    bool ok() const { return errorCode == 0; }
};

// Evaluates over the running thread's bindings. Sets the thread's last error.
// A blank text gives a blank value and no error. Program threads are fibers
// of the GUI thread; evaluate from no other OS thread.
Evaluation evaluate(const QString& expression);

// Checks the syntax and the number of parameters of built-in functions
// without evaluating and without looking names up (names may be bound only
// later, at print time). Sets the thread's last error.
Evaluation checkExpression(const QString& expression);

// One side of an equality: a bound name as written, or a constant.
struct EqualityOperand {
    QString name;  // empty for a constant
    Value constant;
};
struct RequiredEquality {
    EqualityOperand left, right;
};
// The equalities `a = b` of two plain operands (a bound name or a constant)
// that hold wherever the expression is true: the whole expression when it is
// one, and every operand of its top-level AND (and of ANDs directly within
// it). Read from the evaluator's own parse; none for a blank text or a text
// that does not parse.
std::vector<RequiredEquality> requiredEqualities(const QString& expression);

// The error of the running thread's last evaluate() or checkExpression().
int lastErrorCode();
QString lastErrorText();

// The text of an error code ("" for 0 and for codes not listed above).
QString errorTextOf(int code);

}  // namespace vesk
