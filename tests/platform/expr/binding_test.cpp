// Names bound for expressions: variables, record fields, procedures, the
// scope stack and its per-thread separation.

#include "platform/expr/binding.h"

#include <gtest/gtest.h>

#include "platform/expr/evaluate.h"
#include "platform/fiber/scheduler.h"

namespace vesk {
namespace {

// Every test starts and ends with its own scope, so nothing leaks between them.
class Binding : public ::testing::Test {
protected:
    BindScope scope;
};

// Evaluates a text that is expected to succeed, and reports the text with its error if it does
// not. Tests that expect an error call evaluate() directly to see the code.
Value valueOf(const QString& text) {
    Evaluation e = evaluate(text);
    EXPECT_TRUE(e.ok()) << text.toStdString() << ": " << e.errorText.toStdString();
    return e.value;
}

// A small record buffer as a table gives it for binding.
struct Organization {
    qint64 id = 0;
    QString name;
    qint64 self = 0;
    QString units[3];

    // The functions hold a pointer to this object, so it must live as long as its bindings and
    // must not be moved. SELF and the CEL fields get no setter, ID_ORG and NAME do.
    std::vector<BoundField> fields(const QString& prefix = "ORG") {
        std::vector<BoundField> f;
        f.push_back({prefix + ":ID_ORG", [this] { return Value(id); },
                     [this](const Value& v) { id = v.toInt(); }});
        f.push_back({prefix + ":NAME", [this] { return Value(name); },
                     [this](const Value& v) { name = v.toString(); }});
        f.push_back({prefix + ":SELF", [this] { return Value(self); }, {}});
        // Labels count from 1 and the array from 0: CEL_3 reads units[2]. The index is captured by
        // value, since i changes with each turn of the loop.
        for (int i = 0; i < 3; ++i)
            f.push_back({prefix + ":CEL_" + QString::number(i + 1),
                         [this, i] { return Value(units[i]); },
                         {}});
        return f;
    }
};

TEST_F(Binding, VariableIsReadLiveAndWrittenThroughItsSetter) {
    qint64 id = 7;
    // Both functions refer to the local id, so a change on either side shows on the other:
    // expressions see id = 8, and setBoundValue below puts 3 into id.
    bindVariable(
        "id_", [&] { return Value(id); }, [&](const Value& v) { id = v.toInt(); });
    EXPECT_EQ(valueOf("ID_ * 2"), Value(qint64(14)));
    id = 8;  // the same text again: parsed once, but the value is read anew
    EXPECT_EQ(valueOf("ID_ * 2"), Value(qint64(16)));

    EXPECT_TRUE(setBoundValue("Id_", Value(qint64(3))));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(boundValue("id_"), Value(qint64(3)));
}

TEST_F(Binding, ValueObjectAndReadOnlyNames) {
    Value summa(Decimal::parse(u"1000.00").value());
    bindValue("SUMMA", &summa);
    // Works from left to right in decimal arithmetic: 1000 * 20 = 20000, then / 120, rounded in
    // the last digit.
    EXPECT_EQ(valueOf("SUMMA * 20 / 120").toString(), "166.6666666666666666666666666667");
    // A text is assigned here, yet the addition below takes it as the number 12.5 and gives 13.
    EXPECT_TRUE(setBoundValue("summa", Value("12.5")));
    EXPECT_EQ(valueOf("SUMMA + 0.5"), Value(Decimal(13)));

    bindVariable("CONST", [] { return Value(qint64(1)); });
    // Without a setter the name can be read but not assigned. The result is the same false as for
    // an unbound name, so false alone does not tell the two apart.
    EXPECT_FALSE(setBoundValue("CONST", Value(qint64(2))));
    EXPECT_FALSE(setBoundValue("NOT:BOUND", Value(qint64(2))));
    EXPECT_EQ(boundValue("NOT:BOUND"), std::nullopt);
}

// Case folding must cover Cyrillic letters in binding, in evaluation and in isBound alike, so the
// spellings differ in each.
TEST_F(Binding, NamesIgnoreCaseCyrillicToo) {
    bindVariable("Наименование_отчета", [] { return Value("Реестр"); });
    bindVariable("Счетчик_Записей", [] { return Value(qint64(5)); });
    EXPECT_EQ(valueOf("наименование_ОТЧЕТА"), Value("Реестр"));
    EXPECT_EQ(valueOf("Счетчик_записей + 1"), Value(qint64(6)));
    EXPECT_TRUE(isBound("СЧЕТЧИК_ЗАПИСЕЙ"));
}

TEST_F(Binding, NamesAreTrimmedOfTheBlanksOfTheirField) {
    // A calculated variable's name comes from a blank-padded field.
    bindVariable("ITOGO      ", [] { return Value(qint64(42)); });
    EXPECT_EQ(valueOf("Itogo"), Value(qint64(42)));
}

TEST_F(Binding, RecordFieldsByTheirPrefixedLabels) {
    Organization org{1, "Ромашка", 1, {"рубль", "рубля", "рублей"}};
    bindRecord(org.fields());
    // A comparison gives 1 or 0, and AND keeps that form.
    EXPECT_EQ(valueOf("org:self > 0 AND ORG:NAME = 'Ромашка'"), Value(qint64(1)));
    // & joins as text and binds weaker than *, so the product 0 becomes the leading "0" of the
    // result.
    EXPECT_EQ(valueOf("VAL('x') * 0 & ORG:CEL_2"), Value("0рубля"));
    // Nothing is bound as ORG:CEL, so the bracket picks the numbered field ORG:CEL_3, counting
    // from 1.
    EXPECT_EQ(valueOf("ORG:CEL[3]"), Value("рублей"));

    org.name = "Лютик";  // the binding reaches the live buffer
    EXPECT_EQ(valueOf("org:self > 0 AND ORG:NAME = 'Ромашка'"), Value(qint64(0)));
    EXPECT_TRUE(setBoundValue("ORG:NAME", Value("Астра")));
    EXPECT_EQ(org.name, "Астра");
}

TEST_F(Binding, RecordUnderAnotherPrefix) {
    Organization own{2, "Своя", 1, {}};
    // The second argument replaces the prefix ALI in the labels. The fields are then known as AORG
    // alone, and the old prefix stays unknown.
    bindRecord(own.fields("ALI"), "AORG");
    EXPECT_EQ(valueOf("AORG:NAME"), Value("Своя"));
    EXPECT_EQ(evaluate("ALI:NAME").errorCode, ExprUnknownName);
}

// The counterpart of ORG:CEL[3]: here CODE itself is bound, so the bracket cuts its text even
// though a CODE_2 exists as well. Positions count from 1 and a range includes both ends, so [2:3]
// of ABC is BC.
TEST_F(Binding, BracketOfABoundTextIsItsCharacter) {
    bindVariable("CODE", [] { return Value("ABC"); });
    bindVariable("CODE_2", [] { return Value("element"); });
    EXPECT_EQ(valueOf("CODE[2]"), Value("B"));
    EXPECT_EQ(valueOf("CODE[2:3]"), Value("BC"));
}

TEST_F(Binding, ProcedureGetsItsArgumentsAsTexts) {
    QStringList seen;
    // The argument is worked out first and then handed over as text: 1000.50 + 1 arrives as
    // "1001.5", without the closing zero.
    bindProcedure("RusMany", 1, [&](const QStringList& args) {
        seen = args;
        return Value("сумма " + args[0]);
    });
    EXPECT_EQ(valueOf("rusmany(1000.50 + 1)"), Value("сумма 1001.5"));
    EXPECT_EQ(seen, QStringList{"1001.5"});

    Evaluation wrong = evaluate("RusMany(1, 2)");
    EXPECT_EQ(wrong.errorCode, ExprParameterCount);
    EXPECT_EQ(wrong.errorText, "Wrong number of parameters: RusMany");
    // A bare procedure name counts as a call with no arguments, which is one too few here.
    EXPECT_EQ(evaluate("RusMany").errorCode, ExprParameterCount);
}

TEST_F(Binding, ProcedureWithAnyNumberOfArgumentsAndBareCall) {
    // A count of -1 accepts any number of arguments, including none, as the bare call shows.
    bindProcedure("Calc_Total", -1,
                  [](const QStringList& args) { return Value(qint64(args.size())); });
    EXPECT_EQ(valueOf("Calc_Total('SUM', 'KOL', 3)"), Value(qint64(3)));
    EXPECT_EQ(valueOf("Calc_Total"), Value(qint64(0)));
}

TEST_F(Binding, AVariableIsNoProcedure) {
    bindVariable("X", [] { return Value(qint64(1)); });
    // A name with parentheses is looked up as a procedure, so a bound variable does not answer to
    // it.
    EXPECT_EQ(evaluate("X(1)").errorCode, ExprUnknownName);
    EXPECT_EQ(boundValue("X"), Value(qint64(1)));
    bindProcedure("P", 0, [](const QStringList&) { return Value(qint64(2)); });
    // Asking for the value of a procedure does not run it and gives nothing. Inside an expression
    // both spellings run it: 2 + 2 = 4.
    EXPECT_EQ(boundValue("P"), std::nullopt);
    EXPECT_EQ(valueOf("P() + P"), Value(qint64(4)));
}

TEST_F(Binding, ProcedureMayUnbindItselfWhileRunning) {
    bindProcedure("ONCE", 0, [](const QStringList&) {
        // The running procedure removes its own binding. The evaluation must keep it alive until
        // it returns, and the next call must not find it.
        unbind("ONCE");
        return Value("done");
    });
    EXPECT_EQ(valueOf("ONCE()"), Value("done"));
    EXPECT_EQ(evaluate("ONCE()").errorCode, ExprUnknownName);
}

// Binding a built-in's name succeeds but has no effect on expressions: LEN still gives 3 and not
// -1.
TEST_F(Binding, BuiltInFunctionsComeBeforeBoundProcedures) {
    bindProcedure("LEN", 1, [](const QStringList&) { return Value(qint64(-1)); });
    EXPECT_EQ(valueOf("LEN('abc')"), Value(qint64(3)));
}

TEST_F(Binding, InnerScopeHidesAndPopRestores) {
    bindVariable("N", [] { return Value("outer"); });
    bindVariable("OUTER_ONLY", [] { return Value(qint64(1)); });
    EXPECT_EQ(valueOf("N"), Value("outer"));  // the look-up is now kept in the parsed text
    int depth = bindScopeDepth();
    {
        BindScope inner;
        EXPECT_EQ(bindScopeDepth(), depth + 1);
        // Bound in lower case, it still hides the outer N. The text "N" was evaluated before, so
        // its kept look-up has to be dropped, and dropped again when the scope ends.
        bindVariable("n", [] { return Value("inner"); });
        EXPECT_EQ(valueOf("N"), Value("inner"));
        EXPECT_EQ(valueOf("OUTER_ONLY"), Value(qint64(1)));
    }
    EXPECT_EQ(bindScopeDepth(), depth);
    EXPECT_EQ(valueOf("N"), Value("outer"));
}

TEST_F(Binding, RebindingInTheSameScopeReplaces) {
    bindVariable("N", [] { return Value(qint64(1)); });
    EXPECT_EQ(valueOf("N"), Value(qint64(1)));
    // No new scope is opened, so the later binding takes the place of the earlier one. The
    // repeated text "N" must not go on using the old one.
    bindVariable("N", [] { return Value(qint64(2)); });
    EXPECT_EQ(valueOf("N"), Value(qint64(2)));
}

// A failed look-up must not be remembered: the same text works as soon as the name is bound.
TEST_F(Binding, AnUnknownNameIsFoundOnceBound) {
    EXPECT_EQ(evaluate("LATE + 1").errorCode, ExprUnknownName);
    bindVariable("LATE", [] { return Value(qint64(1)); });
    EXPECT_EQ(valueOf("LATE + 1"), Value(qint64(2)));
}

TEST_F(Binding, UnbindRemovesTheInnermostBinding) {
    bindVariable("N", [] { return Value("outer"); });
    BindScope inner;
    bindVariable("N", [] { return Value("inner"); });
    EXPECT_EQ(valueOf("N"), Value("inner"));
    // unbind() takes the nearest binding of the name, wherever it lies. The first call removes the
    // inner N, the second reaches through to the outer scope, and the third finds nothing and
    // returns false.
    EXPECT_TRUE(unbind("n"));
    EXPECT_EQ(valueOf("N"), Value("outer"));
    EXPECT_TRUE(unbind("N"));
    EXPECT_EQ(evaluate("N").errorCode, ExprUnknownName);
    EXPECT_FALSE(unbind("N"));
}

TEST_F(Binding, UnbindAllClearsOnlyTheInnermostScope) {
    bindVariable("OUTER", [] { return Value(qint64(1)); });
    BindScope inner;
    Organization org;
    bindRecord(org.fields());
    bindVariable("SUMMA", [] { return Value(qint64(2)); });
    // Empties the inner scope, record fields included, but does not pop it. OUTER, one scope
    // further out, stays bound.
    unbindAll();
    EXPECT_FALSE(isBound("ORG:NAME"));
    EXPECT_FALSE(isBound("SUMMA"));
    EXPECT_TRUE(isBound("OUTER"));
    bindVariable("SUMMA", [] { return Value(qint64(3)); });  // the scope is still there
    EXPECT_EQ(valueOf("SUMMA"), Value(qint64(3)));
}

// A handle tells one binding from another of the same name, whatever scope
// or rebinding put the other there.
TEST_F(Binding, AHandleIsTheSameOnlyForTheSameBinding) {
    EXPECT_EQ(bindingHandle("CurrentRec"), nullptr);
    bindVariable("CurrentRec", [] { return Value(qint64(1)); });
    // Holding the handle keeps the binding's object alive, so its address cannot be used again.
    // The comparison with the replacement further down therefore cannot match by chance.
    const std::shared_ptr<const void> outer = bindingHandle("CurrentRec");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(bindingHandle("currentrec"), outer);
    {
        BindScope inner;
        bindVariable("CurrentRec", [] { return Value(qint64(2)); });
        EXPECT_NE(bindingHandle("CurrentRec"), outer);
    }
    EXPECT_EQ(bindingHandle("CurrentRec"), outer);
    bindVariable("CurrentRec", [] { return Value(qint64(3)); });  // replaced in its scope
    EXPECT_NE(bindingHandle("CurrentRec"), outer);
}

TEST(BindingScopes, PoppingTheBottomScopeIsIgnored) {
    int depth = bindScopeDepth();
    // Three pops more than there are scopes; the depth must stop at 0 and not go negative.
    for (int i = 0; i < depth + 3; ++i) popBindScope();
    EXPECT_EQ(bindScopeDepth(), 0);
    // Binding still works at depth 0, because there is a bottom scope that the depth does not
    // count.
    bindVariable("BOTTOM", [] { return Value(qint64(1)); });
    EXPECT_EQ(evaluate("BOTTOM").value, Value(qint64(1)));
    EXPECT_TRUE(unbind("BOTTOM"));
    // Puts back as many scopes as were there, so the stack has its old depth for the tests that
    // follow. BOTTOM had to be unbound by hand, as its scope is never popped.
    for (int i = 0; i < depth; ++i) pushBindScope();
}

TEST(BindingScopes, EachProgramThreadHasItsOwnBindings) {
    bool proceed = false;
    Value seenByFirst, seenBySecond, firstAfterSecond;
    int first = start(
        [&] {
            BindScope scope;
            bindVariable("WHO", [] { return Value("first"); });
            seenByFirst = evaluate("WHO & '!'").value;
            // Keeps the first thread waiting with its scope open while the second binds the same
            // name. Its second evaluation then shows whether the other binding leaked in.
            waitUntil([&] { return proceed; });
            firstAfterSecond = evaluate("WHO & '!'").value;
        },
        25000);
    ASSERT_NE(first, 0);
    int second = start(
        [&] {
            BindScope scope;
            bindVariable("who", [] { return Value("second"); });
            seenBySecond = evaluate("WHO & '!'").value;
        },
        25000);
    ASSERT_NE(second, 0);
    // Set before wake(), because the woken thread tests this condition again. The loop below runs
    // the threads until the first has ended, as it writes to locals of this test.
    proceed = true;
    wake(first);
    while (threadAlive(first)) runReadyThreads();

    EXPECT_EQ(seenByFirst, Value("first!"));
    EXPECT_EQ(seenBySecond, Value("second!"));
    EXPECT_EQ(firstAfterSecond, Value("first!"));
    EXPECT_EQ(evaluate("WHO").errorCode, ExprUnknownName);  // thread 0 bound nothing
}

TEST(BindingScopes, LastErrorIsPerThread) {
    // Leaves an error on the main thread that the other thread must neither see nor clear.
    evaluate("1/0");
    // Differs from the expected 0, so the test also fails if the thread has not run by the time of
    // the check.
    int seen = -1;
    start(
        [&] {
            evaluate("1");
            seen = lastErrorCode();
        },
        25000);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(lastErrorCode(), ExprDivisionByZero);
}

}  // namespace
}  // namespace vesk
