// The CONSTANTS element: items, bare names counting on from the last value,
// and the message of a failing item.
#include <gtest/gtest.h>

#include "KetCalc.h"
#include "SkinConstants.h"
#include "SkinFolders.h"

namespace {

using skintest::Messages;

// One CONSTANTS text with the constants it must define and the messages it must cause, in order. A
// message is written as the item, a bar and the title.
struct ConstantsCase {
    const char* what;
    std::string text;
    std::vector<std::pair<const char*, double>> defined;
    std::vector<std::string> messages;
};

TEST(SkinConstants, ItemsDefineConstantsAndFailuresAreReportedOneByOne)
{
    // Counting starts at 1. A failed item does not move the count: after A=2 and the failing B, C
    // becomes 3, and Y takes the 5 that the overlong name could not. After 99999999999 the formed
    // number stops at 2147483647. For the length limit, 5 + 248 + 2 makes exactly 255 characters;
    // 5 + 251 is one too many, and the message shows the item cut to 255.
    const ConstantsCase cases[] = {
        {"bare names count on from the last value",
         "LOW, MID, TOP=10, EXTRA",
         {{"LOW", 1}, {"MID", 2}, {"TOP", 10}, {"EXTRA", 11}},
         {}},
        {"line breaks, tabs and runs of separators",
         "\nA\r\n\t,, B ,\n\nC = A + 30\nD",
         {{"A", 1}, {"B", 2}, {"C", 31}, {"D", 32}},
         {}},
        {"a failing item is reported and the next follows",
         "A=2, B=UNDEFINED+1, C",
         {{"A", 2}, {"C", 3}},
         {"B=UNDEFINED+1|Expression parser error"}},
        {"a bare name too long for the evaluator is reported with the formed assignment",
         "X=4, " + std::string(63, 'n') + ", Y",
         {{"X", 4}, {"Y", 5}},
         {std::string(63, 'n') + " = 5|Expression parser error"}},
        {"values past the int range do not overflow the formed number",
         "BIG=99999999999, NEXT",
         {{"BIG", 99999999999.0}, {"NEXT", 2147483647.0}},
         {}},
        {"an item of 255 characters is read", "LONG=" + std::string(248, '1') + "+0", {{"LONG", 0}}, {}},
        {"an item over 255 characters fails", "LONG=" + std::string(251, '1') + ", AFTER=7", {{"AFTER", 7}},
         {"LONG=" + std::string(250, '1') + "|Expression parser error"}},
        {"an empty text defines nothing", "", {}, {}},
    };
    for (const ConstantsCase& c : cases) {
        SCOPED_TRACE(c.what);
        Messages messages;
        // New for each row, since names such as A and B return in several rows with other values.
        KetCalc calc;
        readConstants(c.text.c_str(), calc);
        for (const auto& [name, value] : c.defined) {
            // A value no row expects, so a lookup that succeeds without writing would be noticed.
            double got = -12345;
            ASSERT_TRUE(calc.get_identifier_value(name, &got)) << name;
            // For LONG only its being defined matters; the number of 248 digits is not compared.
            if (std::string(name) != "LONG") {
                EXPECT_DOUBLE_EQ(got, value) << name;
            }
        }
        EXPECT_EQ(messages.take(), c.messages);
    }
}

TEST(SkinConstants, ANullTextDoesNothing)
{
    Messages messages;
    KetCalc calc;
    readConstants(nullptr, calc);
    EXPECT_TRUE(messages.take().empty());
}

} // namespace
