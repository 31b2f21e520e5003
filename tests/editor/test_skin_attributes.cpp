// Attribute access of the skin's element builders: the element's records,
// wantTag's answers and messages, and the two shared attribute readers.
#include <gtest/gtest.h>

#include "CFactoryData.h"
#include "CKnob.h"
#include "COptionMenu.h"
#include "CSkinHelper.h"
#include "SkinFolders.h"
#include "xmlGuiEditor.h"
#include "xmlReader.h"

#include <memory>

namespace {

using skintest::Messages;

// Parses one element from text and owns the tree through freeTag. data is declared after tree and
// so is destroyed first, which means the records never outlive the tree they were made from.
struct Element {
    explicit Element(const std::string& xml) : tree(readXMLMemory(xml.data(), xml.size()), freeTag)
    {
        // The check records a failure but does not stop. A text that cannot be parsed goes on to
        // clear with null, which leaves no records.
        EXPECT_NE(tree, nullptr) << xml;
        // Despite its name, clear also fills: it drops the old records and reads those of the
        // given tag.
        data.clear(tree.get());
    }
    std::unique_ptr<xmltag_tag, void (*)(xmltag_tag*)> tree;
    CFactoryData data;
};

TEST(FactoryData, RecordsInFileOrderFoundInAnyCase)
{
    // Six attributes are written. X, x, Empty, name and long each get a record, so a repeated name
    // counts twice, while the element's text is not among the five. The lengths sit on the limits:
    // 127 characters of value fit, 128 do not, and a name of 64 characters is left out.
    Element e("<knob X=\"1\" x=\"2\" Empty=\"\" name=\"" + std::string(127, 'v') + "\" long=\""
              + std::string(128, 'w') + "\" " + std::string(64, 'n') + "=\"3\">text</knob>");
    EXPECT_STREQ(e.data.get("x"), "1"); // the first of two
    EXPECT_STREQ(e.data.get("EMPTY"), "");
    EXPECT_EQ(std::string(e.data.get("name")), std::string(127, 'v'));
    EXPECT_STREQ(e.data.get(nullptr), "text");
    EXPECT_EQ(e.data.get("missing"), nullptr);
    // A value over the limit keeps its record but is flagged, so a reader can tell it from a
    // missing attribute and refuse it.
    EXPECT_TRUE(e.data.find("long")->overlong);
    EXPECT_EQ(e.data.records.count(), 5); // the 64-character name has no record
    e.data.clear(nullptr);
    EXPECT_EQ(e.data.records.count(), 0);
    EXPECT_EQ(e.data.get(nullptr), nullptr);
}

// One call of wantTag. The result is 1 when a value was delivered, 0 when it failed with a
// message, and -1 when an optional attribute is absent, which gives no message.
struct WantCase {
    const char* what;
    std::string element;
    const char* tag;
    bool evaluate, optional;
    int result;
    // Compared only when the result is 1; rows with another result leave it empty.
    std::string delivered; // the text, or the number printed with %g
    std::vector<std::string> messages;
};

TEST(WantTag, AnswersAndMessages)
{
    // Made of digits only, so that it would pass as a number if it were cut to 127 characters. The
    // refusal can then only come from its length.
    const std::string overlong(128, '1');
    const WantCase cases[] = {
        {"a number", "<knob x=\"3*4\"/>", "x", true, false, 1, "12", {}},
        {"the name in another case", "<knob X=\"5\"/>", "x", true, false, 1, "5", {}},
        {"a text", "<knob f=\"a b\"/>", "f", false, false, 1, "a b", {}},
        {"the element's text", "<knob>inside</knob>", nullptr, false, false, 1, "inside", {}},
        {"a missing optional attribute says nothing", "<knob/>", "x", true, true, -1, "", {}},
        {"a missing required attribute", "<knob/>", "x", true, false, 0, "",
         {"Skin Error|Missing tag x for object knob"}},
        {"a number that does not evaluate", "<knob x=\"NOPE\"/>", "x", true, true, 0, "",
         {"Skin Error|Error calculating value of tag x for object knob"}},
        {"an assignment delivers its value", "<knob x=\"A=3\"/>", "x", true, false, 1, "3", {}},
        {"a value longer than a record is never used cut", "<knob x=\"" + overlong + "\"/>", "x", true, true, 0,
         "", {"Skin Error|Error calculating value of tag x for object knob"}},
        {"the same as a text", "<knob x=\"" + overlong + "\"/>", "x", false, false, 0, "",
         {"Skin Error|Error calculating value of tag x for object knob"}},
    };
    for (const WantCase& c : cases) {
        SCOPED_TRACE(c.what);
        Element e(c.element);
        // A new helper for each row, because a row such as A=3 defines a constant in it that a
        // later row could otherwise see.
        CSkinHelper helper(nullptr, false, "", 1);
        Messages messages;
        // Room for the longest value a record holds, 127 characters, and the terminator.
        char text[128] = {};
        double number = -1;
        // wantTag writes through an untyped pointer: a double when evaluate is true, otherwise
        // characters. The flag and the buffer must agree, or it would write text over the number.
        void* out = c.evaluate ? static_cast<void*>(&number) : static_cast<void*>(text);
        EXPECT_EQ(xmlGuiEditor::wantTag("knob", c.tag, &e.data, c.evaluate, c.optional, out, &helper), c.result);
        if (c.result == 1) {
            char printed[64];
            // %g prints a whole number without decimals, so 3*4 arrives as 12 and compares equal
            // to the text in the table.
            snprintf(printed, sizeof printed, "%g", number);
            EXPECT_EQ(c.evaluate ? std::string(printed) : std::string(text), c.delivered);
        }
        EXPECT_EQ(messages.take(), c.messages);
    }
}

TEST(WantTag, AnAssignmentDefinesAConstantForTheRestOfTheReading)
{
    Element first("<knob x=\"A=3\"/>");
    Element later("<knob y=\"A*2\"/>");
    // Both calls share this helper, which carries the constant from one element to the next: x
    // sets A to 3, then y finds A*2 = 6. With a helper for each call, A would be unknown in the
    // second.
    CSkinHelper helper(nullptr, false, "", 1);
    double v = 0;
    ASSERT_EQ(xmlGuiEditor::wantTag("knob", "x", &first.data, true, false, &v, &helper), 1);
    ASSERT_EQ(xmlGuiEditor::wantTag("knob", "y", &later.data, true, false, &v, &helper), 1);
    EXPECT_EQ(v, 6);
}

TEST(ParseControlDefault, TheAttributeElseTheCurrentValue)
{
    const struct {
        const char* element;
        float value, expected;
        // How many messages are expected; their wording is not compared here.
        size_t messages;
    } cases[] = {
        {"<knob default=\"0.25\"/>", 0.7f, 0.25f, 0},
        {"<knob/>", 0.7f, 0.7f, 0},
        {"<knob default=\"bad\"/>", 0.4f, 0.4f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        Element e(c.element);
        CSkinHelper helper(nullptr, false, "", 1);
        Messages messages;
        CKnob knob(CRect(0, 0, 10, 10), nullptr, 1, nullptr, nullptr);
        // Must come before the call: without a usable attribute the value the knob has at that
        // moment becomes its default. The text bad does the same as a missing attribute, but
        // leaves one message.
        knob.setValue(c.value);
        xmlGuiEditor::parseControlDefault("knob", &e.data, &knob, &helper);
        EXPECT_FLOAT_EQ(knob.getDefaultValue(), c.expected);
        EXPECT_EQ(messages.take().size(), c.messages);
    }
}

TEST(ParseParamDisplayStockProperties, AlignmentColoursAndTransparency)
{
    xmlGuiEditor editor(nullptr);
    // The first row gives the defaults: centred, white on black. A halign of 2.9 is cut to 2, the
    // right side. Of the seven digits 1234567 the last six count, giving 23, 45, 67, and a leading
    // 0x is accepted. The colour zz keeps the default without a message, and transparent="0" still
    // makes the display transparent.
    const struct {
        const char* element;
        CHoriTxtAlign align;
        CColor font, back;
        bool transparent;
        size_t messages;
    } cases[] = {
        {"<display/>", kCenterText, {255, 255, 255, 255}, {0, 0, 0, 255}, false, 0},
        {"<display halign=\"0\" fontcolor=\"FF8000\" backcolor=\"ff8000\"/>", kLeftText, {255, 128, 0, 255},
         {255, 128, 0, 255}, false, 0},
        {"<display halign=\"2.9\" fontcolor=\"1234567\" backcolor=\"0x0000FF\"/>", kRightText, {0x23, 0x45, 0x67, 255},
         {0, 0, 255, 255}, false, 0},
        {"<display fontcolor=\"zz\" transparent=\"0\"/>", kCenterText, {255, 255, 255, 255}, {0, 0, 0, 255}, true, 0},
        {"<display font=\"NOPE\" halign=\"1\"/>", kCenterText, {255, 255, 255, 255}, {0, 0, 0, 255}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        Element e(c.element);
        CSkinHelper helper(nullptr, false, "", 1);
        Messages messages;
        // Placed away from the origin at 5, 6, so that the background offset of a transparent
        // display can be told from zero.
        COptionMenu display(CRect(5, 6, 50, 20), nullptr, 1);
        // The answer is 1 in every row, also for the unknown font, which shows only as a message.
        EXPECT_EQ(editor.parseParamDisplayStockProperties(&display, "display", &e.data, &helper), 1);
        EXPECT_EQ(display.getHoriAlign(), c.align);
        EXPECT_EQ(display.getFontColor(), c.font);
        EXPECT_EQ(display.getBackColor(), c.back);
        // A transparent display takes its own left and top as the offset into the background, so
        // that it shows the part of the picture that lies beneath it.
        if (c.transparent) {
            EXPECT_EQ(display.getBackOffset().h, 5);
            EXPECT_EQ(display.getBackOffset().v, 6);
        }
        EXPECT_EQ(messages.take().size(), c.messages);
    }
}

} // namespace
