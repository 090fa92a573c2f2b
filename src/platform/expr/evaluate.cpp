/*
 * Evaluates expressions given as text: each text is parsed into a tree, kept in a shared cache,
 * and run against the current thread's bindings. A parse error is cached with the result, so a bad
 * text is not parsed again while it stays there. evaluate() and checkExpression() both end in
 * finish(), which overwrites the thread's last error, clearing it on success. requiredEqualities()
 * walks the same cached tree but leaves the last error alone.
 */
#include "platform/expr/evaluate.h"

#include <QHash>

#include "platform/expr/nodes.h"
#include "platform/fiber/thread_local.h"

namespace vesk {

using namespace expr_detail;

namespace {

// Parsed texts are shared by all program threads (they all run on the one
// GUI thread); name look-ups inside them are checked against the running
// thread's bindings on every use.
struct Cache {
    // Keyed by the exact text, so two spellings that differ only in spaces are separate entries.
    QHash<QString, std::shared_ptr<const Parsed>> parsed;
};

Cache& cache() {
    static Cache c;
    return c;
}

// Filters and formulas are few; texts built on the fly must not grow the
// cache without end.
constexpr qsizetype kMaxCached = 4096;

std::shared_ptr<const Parsed> parsedOf(const QString& text) {
    Cache& c = cache();
    auto it = c.parsed.constFind(text);
    if (it != c.parsed.constEnd()) return *it;
    auto p = std::make_shared<const Parsed>(parse(text));
    // A new text arriving at 4096 entries empties the whole cache and is then stored alone. Trees
    // still in use survive, because their users hold a shared_ptr.
    if (c.parsed.size() >= kMaxCached) c.parsed.clear();
    c.parsed.insert(text, p);
    return p;
}

struct LastError {
    int code = 0;
    QString text;
};

LastError& lastError() {
    static ThreadLocal<LastError> e;
    return e.get();
}

QString describe(int code, const QString& detail) {
    QString text = errorTextOf(code);
    // Code 801 with the detail ID_X reads "Unknown name: ID_X".
    if (!detail.isEmpty()) text += QStringLiteral(": ") + detail;
    return text;
}

// Every outcome passes through here, so a success replaces an earlier error with code 0 and an
// empty text.
Evaluation finish(Evaluation e) {
    LastError& last = lastError();
    last.code = e.errorCode;
    last.text = e.errorText;
    return e;
}

Evaluation failed(int code, const QString& detail) {
    Evaluation e;
    e.errorCode = code;
    e.errorText = describe(code, detail);
    return finish(std::move(e));
}

}  // namespace

Evaluation evaluate(const QString& expression) {
    std::shared_ptr<const Parsed> p = parsedOf(expression);  // held while it runs
    if (p->errorCode) return failed(p->errorCode, p->errorDetail);
    Evaluation e;
    // A blank text has no root, which leaves the value blank and the code 0.
    if (p->root) {
        Context c{bindingState()};
        // Evaluation reports errors by throwing Failure; it is turned into a result here so that
        // callers see only codes.
        try {
            e.value = p->root->eval(c);
        } catch (const Failure& f) {
            return failed(f.code, f.detail);
        }
    }
    return finish(std::move(e));
}

Evaluation checkExpression(const QString& expression) {
    std::shared_ptr<const Parsed> p = parsedOf(expression);
    if (p->errorCode) return failed(p->errorCode, p->errorDetail);
    // An unknown name passes this check and shows up only in evaluate().
    return finish({});
}

namespace {

bool plainOperand(const Node* node, EqualityOperand& out) {
    if (const auto* name = dynamic_cast<const NameNode*>(node)) {
        out.name = name->written;
        return true;
    }
    if (const auto* constant = dynamic_cast<const ConstNode*>(node)) {
        out.constant = constant->value;
        return true;
    }
    return false;
}

// Descends only through AND, whose operands must all be true. For a = 1 AND (b = 2 OR c = 3) AND d
// = 4 it collects a = 1 and d = 4; the OR is passed over, since neither of its sides has to hold.
void collectEqualities(const Node* node, std::vector<RequiredEquality>& out) {
    if (const auto* all = dynamic_cast<const AndNode*>(node)) {
        for (const NodePtr& part : all->parts) collectEqualities(part.get(), out);
        return;
    }
    const auto* equal = dynamic_cast<const CompareNode*>(node);
    if (!equal || equal->op != CompareNode::Equal) return;
    RequiredEquality e;
    // Both sides must be plain, so a = b + 1 adds nothing.
    if (plainOperand(equal->left.get(), e.left) && plainOperand(equal->right.get(), e.right))
        out.push_back(std::move(e));
}

}  // namespace

std::vector<RequiredEquality> requiredEqualities(const QString& expression) {
    std::shared_ptr<const Parsed> p = parsedOf(expression);
    std::vector<RequiredEquality> out;
    if (!p->errorCode && p->root) collectEqualities(p->root.get(), out);
    return out;
}

int lastErrorCode() {
    return lastError().code;
}
QString lastErrorText() {
    return lastError().text;
}

QString errorTextOf(int code) {
    switch (code) {
        case ExprSyntax:
            return QStringLiteral("Invalid expression");
        case ExprUnknownName:
            return QStringLiteral("Unknown name");
        case ExprParameterCount:
            return QStringLiteral("Wrong number of parameters");
        case ExprDivisionByZero:
            return QStringLiteral("Division by zero");
        case ExprInvalidArgument:
            return QStringLiteral("Invalid argument");
        case ExprTooComplex:
            return QStringLiteral("Expression too complex");
        default:
            return {};
    }
}

}  // namespace vesk
