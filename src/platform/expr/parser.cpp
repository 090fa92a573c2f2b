// Recursive descent over the tokens of one expression text.

#include <limits>

#include "platform/expr/nodes.h"
#include "platform/text/text.h"

namespace vesk::expr_detail {

namespace {

// Deeper nesting than this is refused: no real formula comes near it, and
// the program threads' stacks must not run out.
constexpr int kMaxNesting = 100;

// End closes the token list, and the parser relies on it as a stop. The word operators AND, OR,
// XOR and NOT are Op tokens, not names.
enum class Tok { End, Number, Text, Name, Op, LParen, RParen, LBracket, RBracket, Comma, Colon };

struct Token {
    Tok kind = Tok::End;
    QString text;  // operators and keywords in upper case
};

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
// A colon may stand inside a name, so PRE:FIELD is one token. Lexer::name() gives back colons at
// the end of a name.
bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u':';
}

// Cuts the text into tokens in one pass. i_ is the next unread character, and each helper starts
// on its token's first character and leaves i_ just after the token.
class Lexer {
public:
    explicit Lexer(const QString& text) : s_(text) {}

    // Fills `out`; false on a character or literal that cannot stand here.
    bool run(std::vector<Token>& out) {
        while (true) {
            while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
            if (i_ >= s_.size()) break;
            QChar c = s_[i_];
            // A point starts a number if a digit follows, as in .5; a lone point reaches symbol()
            // and is refused.
            if (c.isDigit() || (c == u'.' && i_ + 1 < s_.size() && s_[i_ + 1].isDigit())) {
                if (!number(out)) return false;
            } else if (c == u'\'') {
                if (!text(out)) return false;
            } else if (isNameStart(c)) {
                name(out);
            } else if (!symbol(out)) {
                return false;
            }
        }
        // The parser looks at the current token without a bounds check, so the list must end with
        // this one.
        out.push_back({Tok::End, {}});
        return true;
    }

private:
    bool number(std::vector<Token>& out) {
        qsizetype start = i_;
        while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
        // Digits after the point are optional: "5." is a number.
        if (i_ < s_.size() && s_[i_] == u'.') {
            ++i_;
            while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
        }
        // A colon may follow a number directly, because slices are written s[1:3].
        if (i_ < s_.size() && (isNamePart(s_[i_]) && s_[i_] != u':')) return false;  // "12abc"
        if (i_ < s_.size() && s_[i_] == u'.') return false;                          // "1.2.3"
        out.push_back({Tok::Number, s_.mid(start, i_ - start)});
        return true;
    }

    bool text(std::vector<Token>& out) {
        QString value;
        ++i_;
        while (true) {
            if (i_ >= s_.size()) return false;  // no closing quote
            if (s_[i_] == u'\'') {
                // A doubled quote stands for one quote in the text: 'it''s' gives it's. A single
                // one ends the literal.
                if (i_ + 1 < s_.size() && s_[i_ + 1] == u'\'') {
                    value += u'\'';
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            value += s_[i_++];
        }
        out.push_back({Tok::Text, value});
        return true;
    }

    void name(std::vector<Token>& out) {
        qsizetype start = i_;
        while (i_ < s_.size() && isNamePart(s_[i_])) ++i_;
        // A ':' that ends a name belongs to a slice ("s[i: j]").
        while (i_ - 1 > start && s_[i_ - 1] == u':') --i_;
        QString word = s_.mid(start, i_ - start);
        // The upper-case form serves to recognise keywords in any case; a name keeps its spelling,
        // which error messages quote.
        QString upper = toUpperRu(word);
        if (upper == u"AND" || upper == u"OR" || upper == u"XOR" || upper == u"NOT")
            out.push_back({Tok::Op, upper});
        else
            out.push_back({Tok::Name, word});
    }

    bool symbol(std::vector<Token>& out) {
        static const char* const twoChar[] = {"<>", "<=", ">=", "=<", "=>", "~=", "~<", "~>"};
        // Pairs are tried before single characters, otherwise "<=" would split into "<" and "=".
        // At the last character there is no pair to test.
        if (i_ + 1 < s_.size()) {
            for (const char* op : twoChar) {
                if (s_[i_] == QLatin1Char(op[0]) && s_[i_ + 1] == QLatin1Char(op[1])) {
                    out.push_back({Tok::Op, QString::fromLatin1(op, 2)});
                    i_ += 2;
                    return true;
                }
            }
        }
        QChar c = s_[i_++];
        switch (c.unicode()) {
            case '(':
                out.push_back({Tok::LParen, {}});
                return true;
            case ')':
                out.push_back({Tok::RParen, {}});
                return true;
            case '[':
                out.push_back({Tok::LBracket, {}});
                return true;
            case ']':
                out.push_back({Tok::RBracket, {}});
                return true;
            case ',':
                out.push_back({Tok::Comma, {}});
                return true;
            case ':':
                out.push_back({Tok::Colon, {}});
                return true;
            case '+':
            case '-':
            case '*':
            case '/':
            case '%':
            case '^':
            case '&':
            case '=':
            case '<':
            case '>':
            case '~':
                out.push_back({Tok::Op, QString(c)});
                return true;
            default:
                return false;
        }
    }

    // A reference, not a copy: the text must outlive the lexer.
    const QString& s_;
    qsizetype i_ = 0;
};

// Builds the tree with one method per precedence level, from loosest to tightest: OR and XOR, AND,
// NOT, comparison, &, + and -, then * / %, sign, ^, subscript, primary. Each method calls the next
// tighter one for its operands and returns a node that the caller owns. Errors are thrown as
// Failure, and the nodes built so far are then released by their owners.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    NodePtr all() {
        NodePtr root = expression();
        // Whatever is left after a complete expression is an error, as in "1 2".
        if (peek().kind != Tok::End) fail(ExprSyntax);
        return root;
    }

private:
    const Token& peek() const { return t_[pos_]; }
    bool isOp(const char* op) const {
        return peek().kind == Tok::Op && peek().text == QLatin1String(op);
    }
    // Does not move past the final End token, so peek() stays within the list however often this
    // is called. Returns a copy that callers may keep.
    Token take() { return t_[pos_ < t_.size() - 1 ? pos_++ : pos_]; }
    void expect(Tok kind) {
        if (peek().kind != kind) fail(ExprSyntax);
        take();
    }

    // Counts the nesting for as long as it lives, so each return path lowers the depth again. If
    // the constructor throws, the destructor does not run, but parsing is given up at that point
    // anyway.
    struct Nest {
        explicit Nest(int& depth) : d(depth) {
            if (++d > kMaxNesting) fail(ExprTooComplex);
        }
        ~Nest() { --d; }
        int& d;
    };

    // Entered for the whole text and again for each parenthesis, subscript bound and argument. The
    // outermost call counts as 1, so 99 nested parentheses pass and the 100th is refused.
    NodePtr expression() {
        Nest nest(depth_);
        return orExpr();
    }

    NodePtr orExpr() {
        NodePtr first = andExpr();
        // A single operand is returned as it is, so levels that are not used add no node to the
        // tree. The levels below do the same.
        if (!isOp("OR") && !isOp("XOR")) return first;
        auto node = std::make_unique<OrNode>();
        node->first = std::move(first);
        while (isOp("OR") || isOp("XOR")) {
            bool isXor = take().text == u"XOR";
            // OR and XOR share one level, so the operators are kept with their operands in the
            // order written.
            node->rest.emplace_back(isXor, andExpr());
        }
        return node;
    }

    NodePtr andExpr() {
        NodePtr first = notExpr();
        if (!isOp("AND")) return first;
        auto node = std::make_unique<AndNode>();
        node->parts.push_back(std::move(first));
        while (isOp("AND")) {
            take();
            node->parts.push_back(notExpr());
        }
        return node;
    }

    NodePtr notExpr() {
        if (isOp("NOT") || isOp("~")) {
            // A run of NOTs recurses here without passing through expression(), so it has to count
            // its own depth.
            Nest nest(depth_);
            take();
            auto node = std::make_unique<UnaryNode>();
            node->op = UnaryNode::Not;
            // The operand extends over a whole comparison: NOT a = b negates the result of a = b.
            node->operand = notExpr();
            return node;
        }
        return comparison();
    }

    // Comparisons chain to the left on the 1 or 0 of the one before: 3 > 2 > 1 becomes 1 > 1,
    // which is 0.
    NodePtr comparison() {
        NodePtr left = concatenation();
        int chained = 0;  // a chain nests to the left: count it as nesting
        while (peek().kind == Tok::Op) {
            const QString& op = peek().text;
            // The forms with ~ negate: "~>" is "not greater" and so means "<=", and "~<" means
            // ">=". An operator of another level ends the chain.
            CompareNode::Op kind;
            if (op == u"=")
                kind = CompareNode::Equal;
            else if (op == u"<>" || op == u"~=")
                kind = CompareNode::NotEqual;
            else if (op == u"<")
                kind = CompareNode::Less;
            else if (op == u">")
                kind = CompareNode::Greater;
            else if (op == u"<=" || op == u"=<" || op == u"~>")
                kind = CompareNode::LessOrEqual;
            else if (op == u">=" || op == u"=>" || op == u"~<")
                kind = CompareNode::GreaterOrEqual;
            else
                break;
            // The loop itself does not recurse, but the tree grows one level deeper with each
            // link, and evaluating or destroying it does recurse.
            if (++chained + depth_ > kMaxNesting) fail(ExprTooComplex);
            take();
            auto node = std::make_unique<CompareNode>();
            node->op = kind;
            node->left = std::move(left);
            node->right = concatenation();
            left = std::move(node);
        }
        return left;
    }

    // Binds more loosely than + and -, so 'a' & 1 + 2 joins 'a' with 3.
    NodePtr concatenation() {
        NodePtr first = sum();
        if (!isOp("&")) return first;
        auto node = std::make_unique<ConcatNode>();
        node->parts.push_back(std::move(first));
        while (isOp("&")) {
            take();
            node->parts.push_back(sum());
        }
        return node;
    }

    // The run is stored flat in one node, so a long sum deepens neither the parser's recursion nor
    // the tree.
    NodePtr sum() {
        NodePtr first = product();
        if (!isOp("+") && !isOp("-")) return first;
        auto node = std::make_unique<ChainNode>();
        node->first = std::move(first);
        while (isOp("+") || isOp("-")) {
            auto op = take().text == u"+" ? ChainNode::Add : ChainNode::Subtract;
            node->rest.emplace_back(op, product());
        }
        return node;
    }

    NodePtr product() {
        NodePtr first = unary();
        if (!isOp("*") && !isOp("/") && !isOp("%")) return first;
        auto node = std::make_unique<ChainNode>();
        node->first = std::move(first);
        while (isOp("*") || isOp("/") || isOp("%")) {
            QString op = take().text;
            auto kind = op == u"*"   ? ChainNode::Multiply
                        : op == u"/" ? ChainNode::Divide
                                     : ChainNode::Remainder;
            // Operands are read with unary(), which is why a sign may follow the operator, as in 2
            // * -3.
            node->rest.emplace_back(kind, unary());
        }
        return node;
    }

    NodePtr unary() {
        if (isOp("-") || isOp("+")) {
            Nest nest(depth_);
            bool minus = take().text == u"-";
            // Reads the sign's operand including any power, so -2 ^ 2 is -(2 ^ 2) = -4.
            NodePtr operand = unary();
            // A negative number written in the text stays a constant.
            if (auto* c = dynamic_cast<ConstNode*>(operand.get()); c && c->value.isNumber()) {
                // The constant is changed in place and no sign node is made. A plus before a
                // number is simply dropped.
                if (minus) c->value = negate(c->value);
                return operand;
            }
            auto node = std::make_unique<UnaryNode>();
            node->op = minus ? UnaryNode::Minus : UnaryNode::Plus;
            node->operand = std::move(operand);
            return node;
        }
        return powerExpr();
    }

    NodePtr powerExpr() {
        NodePtr base = postfix();
        if (!isOp("^")) return base;
        // Exponents recurse to the right without passing through expression(), so each one counts
        // as nesting.
        Nest nest(depth_);
        take();
        auto node = std::make_unique<PowerNode>();
        node->base = std::move(base);
        // The exponent takes in any further power: 2 ^ 3 ^ 2 is 2 ^ 9 = 512.
        node->exponent = unary();  // right to left, and 2^-1 is allowed
        return node;
    }

    NodePtr postfix() {
        NodePtr node = primary();
        // Each further pair of brackets applies to the node built so far: in a[1][2] the first
        // makes an ElementNode and the second a SubscriptNode around it.
        while (peek().kind == Tok::LBracket) {
            take();
            NodePtr from = expression();
            NodePtr to;
            if (peek().kind == Tok::Colon) {
                take();
                to = expression();
            }
            expect(Tok::RBracket);
            // Whether a plain name means a slice or an element depends on the bindings, so that
            // choice is left to ElementNode at evaluation.
            if (auto* name = dynamic_cast<NameNode*>(node.get())) {
                auto element = std::make_unique<ElementNode>();
                // Ownership passes from the generic pointer to the typed one; the cast holds
                // because of the dynamic_cast above.
                element->base.reset(static_cast<NameNode*>(node.release()));
                (void)name;
                element->from = std::move(from);
                element->to = std::move(to);
                node = std::move(element);
            } else {
                auto sub = std::make_unique<SubscriptNode>();
                sub->base = std::move(node);
                sub->from = std::move(from);
                sub->to = std::move(to);
                node = std::move(sub);
            }
        }
        return node;
    }

    NodePtr primary() {
        Token t = take();
        switch (t.kind) {
            case Tok::Number:
                return std::make_unique<ConstNode>(numberValue(t.text));
            case Tok::Text:
                return std::make_unique<ConstNode>(Value(t.text));
            case Tok::LParen: {
                NodePtr inner = expression();
                expect(Tok::RParen);
                return inner;
            }
            case Tok::Name:
                // A name directly before a parenthesis is a call; any other is looked up at
                // evaluation, so an unknown name is not a parse error.
                if (peek().kind == Tok::LParen) return call(t.text);
                return std::make_unique<NameNode>(t.text);
            default:
                fail(ExprSyntax);
        }
    }

    Nodes arguments() {
        Nodes args;
        expect(Tok::LParen);
        // An empty list is accepted here alone. After a comma an expression must follow, so f(1,)
        // fails.
        if (peek().kind == Tok::RParen) {
            take();
            return args;
        }
        while (true) {
            args.push_back(expression());
            if (peek().kind == Tok::Comma) {
                take();
                continue;
            }
            expect(Tok::RParen);
            return args;
        }
    }

    NodePtr call(const QString& written) {
        Nodes args = arguments();
        // Built-in functions win over bound procedures of the same name. Their argument count is
        // checked now, that of a procedure when it is called.
        if (const Builtin* f = findBuiltin(toUpperRu(written))) {
            int n = int(args.size());
            if (n < f->minArgs || (f->maxArgs >= 0 && n > f->maxArgs))
                fail(ExprParameterCount, QLatin1String(f->name));
            auto node = std::make_unique<BuiltinNode>();
            node->function = f;
            node->args = std::move(args);
            return node;
        }
        auto node = std::make_unique<ProcedureNode>(written);
        node->args = std::move(args);
        return node;
    }

    // A literal without a point becomes an integer if it fits 64 bits. Others become decimals, so
    // 12 and 12.0 differ in type, and one that does not parse as a decimal becomes the overflow
    // value.
    static Value numberValue(const QString& text) {
        if (!text.contains(u'.')) {
            bool ok = false;
            qint64 n = text.toLongLong(&ok);
            if (ok) return Value(n);
        }
        return Value(Decimal::parse(text).value_or(Decimal::overflow()));
    }

    // Holds at least the End token, which take() and peek() depend on.
    std::vector<Token> t_;
    size_t pos_ = 0;
    // Current nesting, raised and lowered by Nest and also read by comparison().
    int depth_ = 0;
};

}  // namespace

// Reports errors in the result instead of throwing.
Parsed parse(const QString& text) {
    Parsed result;
    // A blank text is not an error: the root stays null and the error code 0, so callers must
    // check both.
    if (isBlank(text)) return result;
    std::vector<Token> tokens;
    // Lexical errors carry a code but no detail.
    if (!Lexer(text).run(tokens)) {
        result.errorCode = ExprSyntax;
        return result;
    }
    try {
        // The root is set once the whole text has parsed, so after a failure it is still null.
        result.root = Parser(std::move(tokens)).all();
    } catch (const Failure& f) {
        result.errorCode = f.code;
        result.errorDetail = f.detail;
    }
    return result;
}

}  // namespace vesk::expr_detail
