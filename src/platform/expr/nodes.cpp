/*
 * Evaluates a parsed expression by walking its tree: a node evaluates its operands with the same
 * Context and combines their values. Names are resolved against the thread's bindings during the
 * walk, so one tree can be evaluated again after the bindings change. An error leaves as the
 * exception thrown by fail() and abandons the rest of the walk. Texts joined by & and results of
 * eager functions and bound procedures are held to the length limit here.
 */
#include "platform/expr/nodes.h"

namespace vesk::expr_detail {

namespace {
Value truth(bool b) {
    return Value(qint64(b ? 1 : 0));
}

// Characters i..j (1-based, inclusive) of a text; what lies outside is left out.
QString slice(const QString& text, qint64 i, qint64 j) {
    // Both ends are clamped before they are compared, so a range wholly outside ends up reversed
    // and gives an empty text: 6 to 9 of a four-character text becomes 6 to 4.
    if (i < 1) i = 1;
    if (j > text.size()) j = text.size();
    if (j < i) return {};
    return text.mid(i - 1, j - i + 1);
}

Value sliceOf(const Value& base, Context& c, const NodePtr& from, const NodePtr& to) {
    qint64 i = from->eval(c).toInt();
    // Without a second bound the slice is the single character at i. A number is sliced in its
    // text form.
    qint64 j = to ? to->eval(c).toInt() : i;
    return Value(slice(base.toString(), i, j));
}
}  // namespace

Value callProcedure(Binding* b, const QString& written, const QStringList& args) {
    if (b->parameters >= 0 && b->parameters != args.size()) fail(ExprParameterCount, written);
    if (!b->procedure) return {};
    auto hold = b->shared_from_this();  // the procedure may unbind itself
    // The bound code can return a text of any length, so the limit is applied to its result, under
    // the name as written in the expression.
    return checkedText(b->procedure(args), written);
}

NameNode::NameNode(const QString& w) : key(nameKey(w)), written(w) {}

Value NameNode::eval(Context& c) const {
    Binding* b = resolve(c);
    if (!b) fail(ExprUnknownName, written);
    // A procedure named without parentheses is called with no arguments, and fails on the count
    // when it requires some.
    if (b->isProcedure) return callProcedure(b, written, {});
    return b->get ? b->get() : Value();
}

Value SubscriptNode::eval(Context& c) const {
    return sliceOf(base->eval(c), c, from, to);
}

Value ElementNode::eval(Context& c) const {
    // A name that is bound itself is sliced as text. Only otherwise does the index select an
    // element: with VAL:CEL unbound, VAL:CEL[3] reads VAL:CEL_3. A range of elements has no
    // meaning and fails below.
    if (base->resolve(c)) return sliceOf(base->eval(c), c, from, to);
    qint64 index = from->eval(c).toInt();
    QString written = base->written + u'[' + QString::number(index) + u']';
    if (to) fail(ExprUnknownName, written);
    Binding* element = c.state.find(base->key + u'_' + QString::number(index));
    if (!element || element->isProcedure) fail(ExprUnknownName, written);
    return element->get ? element->get() : Value();
}

Value UnaryNode::eval(Context& c) const {
    Value v = operand->eval(c);
    switch (op) {
        case Minus:
            return negate(v);
        case Plus:
            // Plus makes a number of a text or a blank; a value that is already a number keeps its
            // kind.
            return v.isString() || v.isBlank() ? Value(v.toDecimal()) : v;
        case Not:
            return truth(!v.isTrue());
    }
    return v;
}

Value ChainNode::eval(Context& c) const {
    // Works strictly from left to right, so 10 - 4 - 3 is 6 - 3 = 3.
    Value acc = first->eval(c);
    for (const auto& [op, node] : rest) {
        Value v = node->eval(c);
        switch (op) {
            case Add:
                acc = add(acc, v);
                break;
            case Subtract:
                acc = subtract(acc, v);
                break;
            case Multiply:
                acc = multiply(acc, v);
                break;
            case Divide:
                acc = divide(acc, v);
                break;
            case Remainder:
                acc = remainder(acc, v);
                break;
        }
    }
    return acc;
}

Value ConcatNode::eval(Context& c) const {
    QString text;
    for (const NodePtr& part : parts) {
        const QString piece = part->eval(c).toString();
        // Checked before appending, so the overlong text is never built.
        checkTextLength(text.size() + piece.size(), QStringLiteral("&"));
        text += piece;
    }
    return Value(text);
}

Value CompareNode::eval(Context& c) const {
    // C++ leaves open which side is evaluated first, so bound getters and procedures must not rely
    // on an order.
    int order = compare(left->eval(c), right->eval(c));
    switch (op) {
        case Equal:
            return truth(order == 0);
        case NotEqual:
            return truth(order != 0);
        case Less:
            return truth(order < 0);
        case Greater:
            return truth(order > 0);
        case LessOrEqual:
            return truth(order <= 0);
        case GreaterOrEqual:
            return truth(order >= 0);
    }
    return truth(false);
}

Value AndNode::eval(Context& c) const {
    // Operands after the first false one are not evaluated, so an unknown name among them raises
    // no error.
    for (const NodePtr& part : parts)
        if (!part->eval(c).isTrue()) return truth(false);
    return truth(true);
}

Value OrNode::eval(Context& c) const {
    bool acc = first->eval(c).isTrue();
    for (const auto& [isXor, node] : rest) {
        // XOR needs its right side whatever came before, so a true result cannot end the loop
        // early: 1 OR 0 XOR 1 skips the 0, then flips to 0.
        if (isXor)
            acc = acc != node->eval(c).isTrue();
        else if (!acc)
            acc = node->eval(c).isTrue();
    }
    return truth(acc);
}

Value BuiltinNode::eval(Context& c) const {
    // Must come before the loop, which would evaluate the values CHOOSE leaves out. The argument
    // count is not checked here, though the functions index their arguments on trust of it.
    if (function->lazy) return function->lazy(c, args);
    Values values;
    values.reserve(qsizetype(args.size()));
    for (const NodePtr& arg : args) values.append(arg->eval(c));
    return checkedText(function->eager(values), QLatin1String(function->name));
}

Value ProcedureNode::eval(Context& c) const {
    // Looked up before the arguments, so that an unknown procedure fails before they are
    // evaluated. This pointer must not be used after the loop.
    Binding* b = name.resolve(c);
    if (!b || !b->isProcedure) fail(ExprUnknownName, name.written);
    QStringList texts;
    texts.reserve(qsizetype(args.size()));
    for (const NodePtr& arg : args) texts.append(arg->eval(c).toString());
    // Evaluating the arguments may have changed the bindings.
    b = name.resolve(c);
    if (!b || !b->isProcedure) fail(ExprUnknownName, name.written);
    return callProcedure(b, name.written, texts);
}

}  // namespace vesk::expr_detail
