#pragma once
// The node kinds of a parsed expression.

#include "platform/expr/expression_tree.h"

namespace vesk::expr_detail {

struct ConstNode : Node {
    explicit ConstNode(Value v) : value(std::move(v)) {}
    Value eval(Context&) const override { return value; }
    Value value;
};

// A bound name. The look-up is kept until the thread's bindings change.
struct NameNode : Node {
    explicit NameNode(const QString& written);
    Binding* resolve(Context& c) const {
        if (generation != c.state.generation) {
            binding = c.state.find(key);
            generation = c.state.generation;
        }
        return binding;
    }
    Value eval(Context& c) const override;

    QString key;      // folded
    QString written;  // as the expression spells it, for messages
    mutable quint64 generation = 0;
    mutable Binding* binding = nullptr;
};

// text[i] and text[i:j]
struct SubscriptNode : Node {
    Value eval(Context& c) const override;
    NodePtr base, from, to;  // `to` may be null
};

// NAME[i]: the element NAME_i when NAME itself is not bound.
struct ElementNode : Node {
    Value eval(Context& c) const override;
    std::unique_ptr<NameNode> base;
    NodePtr from, to;
};

struct UnaryNode : Node {
    enum Op { Minus, Plus, Not };
    Value eval(Context& c) const override;
    Op op;
    NodePtr operand;
};

// A run of + - or of * / % at one level, applied left to right.
struct ChainNode : Node {
    enum Op { Add, Subtract, Multiply, Divide, Remainder };
    Value eval(Context& c) const override;
    NodePtr first;
    std::vector<std::pair<Op, NodePtr>> rest;
};

struct PowerNode : Node {
    Value eval(Context& c) const override { return power(base->eval(c), exponent->eval(c)); }
    NodePtr base, exponent;
};

struct ConcatNode : Node {
    Value eval(Context& c) const override;
    Nodes parts;
};

struct CompareNode : Node {
    enum Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };
    Value eval(Context& c) const override;
    Op op;
    NodePtr left, right;
};

struct AndNode : Node {
    Value eval(Context& c) const override;
    Nodes parts;
};

// A run of OR and XOR, applied left to right.
struct OrNode : Node {
    Value eval(Context& c) const override;
    NodePtr first;
    std::vector<std::pair<bool /*xor*/, NodePtr>> rest;
};

struct BuiltinNode : Node {
    Value eval(Context& c) const override;
    const Builtin* function;
    Nodes args;
};

// A call of a bound procedure.
struct ProcedureNode : Node {
    explicit ProcedureNode(const QString& written) : name(written) {}
    Value eval(Context& c) const override;
    NameNode name;
    Nodes args;
};

// Calls a bound procedure with its arguments as texts.
Value callProcedure(Binding* b, const QString& written, const QStringList& args);

}  // namespace vesk::expr_detail
