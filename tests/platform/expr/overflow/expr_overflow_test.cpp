// Arguments at the far ends of the number range: the evaluator's answers
// stay defined (this program stops at the first signed overflow).

#include <gtest/gtest.h>

#include "platform/expr/evaluate.h"

namespace vesk {
namespace {

struct Case {
    const char* expression;
    const char* value;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.expression;
}

class FarArguments : public ::testing::TestWithParam<Case> {};

TEST_P(FarArguments, GiveTheValueOfTheClampedArgument) {
    const Evaluation e = evaluate(QString::fromUtf8(GetParam().expression));
    ASSERT_TRUE(e.ok()) << e.errorText.toStdString();
    EXPECT_EQ(e.value.toString().toStdString(), GetParam().value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Instring, FarArguments, ::testing::Values(
    // A step longer than the text tries the start position alone.
    Case{"INSTRING('b', 'abab', 9223372036854775807)", "0"},
    Case{"INSTRING('a', 'abab', 9223372036854775807)", "1"},
    Case{"INSTRING('b', 'abab', 9223372036854775807, 2)", "1"},
    Case{"INSTRING('a', 'abab', -9223372036854775807 - 1)", "0"},
    Case{"INSTRING('b', 'abab', -9223372036854775807 - 1)", "1"},
    Case{"INSTRING('a', 'abab', 1000000000000000000000000)", "1"},
    Case{"INSTRING('a', 'abab', -1000000000000000000000000, 3)", "1"},
    Case{"INSTRING('a', 'abab', 4)", "1"}));
// clang-format on

}  // namespace
}  // namespace vesk
