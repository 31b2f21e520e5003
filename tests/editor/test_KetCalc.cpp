// The expression evaluator: its arithmetic as skin, wizard and preset files
// rely on it (a table of texts and values), assignments and the table of
// constants, failures, and the limits on names and nesting.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "KetCalc.h"

namespace {

const double kFail = -12345.678;  // what a failed evaluation leaves in place

double eval(KetCalc& calc, const std::string& text)
{
    double result = kFail;
    int pos = 0;
    if (!calc.evaluate(text.c_str(), &pos, &result)) {
        EXPECT_EQ(result, kFail) << "a failure leaves the result alone: " << text;
    }
    return result;
}

struct Case {
    const char* text;
    double value;  // kFail: the evaluation fails
};

const double kInf = std::numeric_limits<double>::infinity();

const Case kArithmetic[] = {
    {"", 0},
    {" \t ", 0},
    {"42", 42},
    {"  7  ", 7},
    {"007", 7},
    {"1.", 1},
    {"12abc", 12},
    {".5", 0},
    {"1.2.3", kFail},
    {"2.5", 2.5},
    {"2.50", 2.5000000000000004},  // the scale is 0.1 times itself
    {"0.1", 0.1},
    {"1e5", 1},
    {"0x10", 0},
    // Whole numbers beyond 64 bits accumulate without wrapping.
    {"18446744073709551616", 18446744073709551616.0},
    // A group's ")" ends every enclosing level.
    {"2*(3+4)", 14},
    {"(3+4)*2", 7},
    {"-(1+2)", -3},
    {"(-1+2)", 1},
    {"((2))", 2},
    {"(", 0},
    {"1+(2", 3},
    // Unary minus takes exactly one operand.
    {"-2*3", -6},
    {"--2", 2},
    {"-2+5", 3},
    {"+2", 2},
    {"2*-3", -6},
    // Precedences and left grouping.
    {"1 + 2 * 3", 7},
    {"2*3+4*5", 26},
    {"8-3-2", 3},
    {"12/2/3", 2},
    {"7/2", 3.5},
    {"6&3|1", 2},
    {"1+1$2", 8},
    {"7.9&15", 7},
    {"-7.9|0", -7},
    {"5|2&6", 6},
    // Shift on 32 bits: the count keeps its low 5 bits, the result is signed.
    {"1$31", -2147483648.0},
    {"1$32", 1},
    {"3$-1", -2147483648.0},
    {"-1$4", -16},
    // Bit operands saturate at the int32 range.
    {"99999999999|0", 2147483647},
    {"0-99999999999|0", -2147483648.0},
    {"-1&255", 255},
    // Division by zero is no failure.
    {"1/0", kInf},
    {"0-1/0", -kInf},
    // An expression ends at a line break or any other character.
    {"2\n+3", 2},
    {"2\r+3", 2},
    {"2 3", 2},
    {"4)+1", 4},
    // Undefined names fail; so does anything that fails inside.
    {"abc", kFail},
    {"1+abc", kFail},
    {"-abc", kFail},
    {"(1+abc)", kFail},
    {"2*1.2.3", kFail},
};

TEST(KetCalc, Arithmetic)
{
    for (const Case& c : kArithmetic) {
        KetCalc calc;
        EXPECT_EQ(eval(calc, c.text), c.value) << "text: " << c.text;
    }
    KetCalc calc;
    EXPECT_TRUE(std::isnan(eval(calc, "0/0")));
    EXPECT_TRUE(std::signbit(eval(calc, "-")));  // minus an empty operand
}

TEST(KetCalc, ExprEvalLeavesTheIndex)
{
    KetCalc calc;
    struct {
        const char* text;
        int min;
        int end;
        double value;
    } cases[] = {
        {"12abc", 0, 2, 12},
        {"1+2*3 x", 0, 6, 7},
        {"1+2*3", 18, 1, 1},  // "+" does not bind above 18
        {"1*2+3", 18, 3, 2},
        {"(1+2)*3", 0, 4, 3},
    };
    for (const auto& c : cases) {
        int pos = 0;
        double v = kFail;
        ASSERT_TRUE(calc.expr_eval(c.text, &pos, &v, c.min)) << c.text;
        EXPECT_EQ(pos, c.end) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    int pos = 0;
    double v = kFail;
    EXPECT_FALSE(calc.expr_eval("1.2.3", &pos, &v, 0));
    EXPECT_EQ(v, kFail);
}

TEST(KetCalc, Hash)
{
    EXPECT_EQ(KetCalc::hash8(""), 32);
    EXPECT_EQ(KetCalc::hash8("abc"), 35);
    EXPECT_EQ(KetCalc::hash8("ABC"), 35);
    // Bit 6 comes back into bit 0: "ab" is 32, so "abc" gives (64 | 0) ^ 99.
    EXPECT_EQ(KetCalc::hash8("ab"), 32);
    EXPECT_EQ(KetCalc::hash8("a"), 33);
    EXPECT_EQ(KetCalc::hash8("zzzzzzzz"), KetCalc::hash8("ZzZzZzZz"));
}

TEST(KetCalc, Assignments)
{
    KetCalc calc;
    double v = 0;
    EXPECT_FALSE(calc.get_identifier_value("x", &v));
    EXPECT_EQ(eval(calc, "X = 4"), 4);
    EXPECT_EQ(eval(calc, "x*2"), 8);
    EXPECT_EQ(eval(calc, "X = 5"), 5);
    EXPECT_EQ(eval(calc, "x*2"), 10);
    EXPECT_TRUE(calc.get_identifier_value("X", &v));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(eval(calc, "x abc"), 5);  // a name followed by a non-operator
    EXPECT_EQ(eval(calc, "  top=x+1"), 6);
    EXPECT_EQ(eval(calc, "TOP"), 6);
    EXPECT_EQ(eval(calc, "y = x = 3"), 5);  // the second "=" ends the expression
    EXPECT_EQ(eval(calc, "y"), 5);
    EXPECT_EQ(eval(calc, "x"), 5);
    EXPECT_EQ(eval(calc, "z ="), 0);

    // A failing right-hand side defines and changes nothing.
    EXPECT_EQ(eval(calc, "x = 1 + nothing"), kFail);
    EXPECT_EQ(eval(calc, "x"), 5);
    EXPECT_EQ(eval(calc, "w = nothing"), kFail);
    EXPECT_EQ(eval(calc, "w"), kFail);

    // Many constants: the table grows and keeps every value.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(eval(calc, "c" + std::to_string(i) + " = " + std::to_string(i)), i);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(eval(calc, "C" + std::to_string(i)), i);

    // NaN through the bit operators counts as 0.
    eval(calc, "n = 0/0");
    EXPECT_EQ(eval(calc, "n|1"), 1);
    EXPECT_EQ(eval(calc, "1$n"), 1);
}

TEST(KetCalc, NameLength)
{
    KetCalc calc;
    const std::string longest(KetCalc::kMaxName, 'k');
    EXPECT_EQ(eval(calc, longest + " = 3"), 3);
    EXPECT_EQ(eval(calc, longest + "+1"), 4);
    const std::string tooLong(KetCalc::kMaxName + 1, 'k');
    EXPECT_EQ(eval(calc, tooLong + " = 3"), kFail);
    EXPECT_EQ(eval(calc, tooLong), kFail);
    EXPECT_EQ(eval(calc, "1+" + std::string(100000, 'k')), kFail);
}

TEST(KetCalc, NestingIsBounded)
{
    KetCalc calc;
    const int n = KetCalc::kMaxDepth;
    EXPECT_EQ(eval(calc, std::string(n, '-') + "1"), 1);
    EXPECT_EQ(eval(calc, std::string(n, '(') + "2"), 2);
    EXPECT_EQ(eval(calc, std::string(n / 2, '-') + std::string(n / 2, '(') + "2"), 2);
    EXPECT_EQ(eval(calc, std::string(n + 1, '-') + "1"), kFail);
    EXPECT_EQ(eval(calc, std::string(n + 1, '(') + "2"), kFail);
    EXPECT_EQ(eval(calc, std::string(1 << 20, '-')), kFail);
    EXPECT_EQ(eval(calc, "x = " + std::string(1 << 20, '(')), kFail);
    // Long flat chains do not nest.
    std::string sum = "1";
    for (int i = 0; i < 100000; ++i)
        sum += "+1";
    EXPECT_EQ(eval(calc, sum), 100001);
}

}  // namespace
