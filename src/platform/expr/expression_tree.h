#pragma once
// Parsed expressions: a tree of nodes that evaluate over the running
// thread's bindings. Parsing happens once per text (see evaluate.cpp).

#include <QString>
#include <QVarLengthArray>
#include <memory>
#include <vector>

#include "platform/expr/binding_state.h"
#include "platform/expr/evaluate.h"
#include "platform/values/value.h"

namespace vesk::expr_detail {

// Thrown inside an evaluation and caught by evaluate(); never leaves it.
struct Failure {
    int code;
    QString detail;
};
[[noreturn]] void fail(int code, const QString& detail = {});
// Fails naming `operation` when the text it builds would be longer than
// kMaxTextLength.
void checkTextLength(qsizetype length, const QString& operation);
// `v`, when it is no text beyond kMaxTextLength.
Value checkedText(Value v, const QString& operation);

struct Context {
    BindingState& state;
};

struct Node {
    virtual ~Node() = default;
    virtual Value eval(Context& c) const = 0;
};
using NodePtr = std::unique_ptr<Node>;
using Nodes = std::vector<NodePtr>;
using Values = QVarLengthArray<Value, 6>;

// A built-in function. Eager ones get their arguments evaluated; lazy ones
// (CHOOSE) evaluate what they need themselves.
struct Builtin {
    const char* name;
    int minArgs;
    int maxArgs;  // -1: any number
    Value (*eager)(const Values& args);
    Value (*lazy)(Context& c, const Nodes& args);
};
// nullptr when `key` (upper case) names no built-in function.
const Builtin* findBuiltin(const QString& key);

struct Parsed {
    NodePtr root;  // null for an empty expression or after an error
    int errorCode = 0;
    QString errorDetail;
};
Parsed parse(const QString& text);

// --- Operations shared by nodes and functions ----------------------------

Value negate(const Value& a);
Value add(const Value& a, const Value& b);
Value subtract(const Value& a, const Value& b);
Value multiply(const Value& a, const Value& b);
Value divide(const Value& a, const Value& b);
Value remainder(const Value& a, const Value& b);
Value power(const Value& a, const Value& b);
// <0, 0, >0 by the language's comparison rules.
int compare(const Value& a, const Value& b);
// Integers stay integers where they fit.
Value fromDecimal(const Decimal& d);
bool isZeroNumber(const Value& v);

}  // namespace vesk::expr_detail
