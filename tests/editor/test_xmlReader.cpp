// The XML reader: its grammar (a table of texts and the trees they give),
// the limits that keep any input from overflowing the stack or a buffer,
// and reading from files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "xmlReader.h"

namespace {

// A compact picture of a tree: name[attr=value ...]"text"(children), with
// ~ for a null value.
std::string dump(const xmltag_tag* t)
{
    std::string s = t->name;
    if (t->attributes) {
        s += '[';
        for (const xmltag_attr* a = t->attributes; a; a = a->next) {
            s += a->name;
            s += '=';
            s += a->value ? a->value : "~";
            if (a->next)
                s += ' ';
        }
        s += ']';
    }
    if (t->text)
        s += '"' + std::string(t->text) + '"';
    if (t->children) {
        s += '(';
        for (const xmltag_tag* c = t->children; c; c = c->next) {
            s += dump(c);
            if (c->next)
                s += ' ';
        }
        s += ')';
    }
    return s;
}

// The tree of a text, or "null" when it is rejected.
std::string read(const std::string& text)
{
    xmltag_tag* root = readXMLMemory(text.data(), text.size());
    if (!root)
        return "null";
    std::string s = dump(root);
    EXPECT_EQ(root->next, nullptr) << "the root has no siblings";
    freeTag(root);
    return s;
}

struct Case {
    const char* text;
    const char* tree;
};

const Case kGrammar[] = {
    // No root.
    {"", "null"},
    {" \t\r\n ", "null"},
    {"text", "null"},
    // Declarations, comments, a BOM and the like are rejected wherever they stand.
    {"<?xml version=\"1.0\"?><a/>", "null"},
    {"<!-- note --><a/>", "null"},
    {"<!DOCTYPE a><a/>", "null"},
    {"\xEF\xBB\xBF<a/>", "null"},
    {"<a><!-- note --></a>", "null"},
    {"<a><![CDATA[x]]></a>", "null"},
    {"<a><?pi x?></a>", "null"},
    // Element names begin with a letter and go on with letters, digits, "_".
    {"<a/>", "a"},
    {"\n  <a/>", "a"},
    {"<Knob_2b/>", "Knob_2b"},
    {"<1a/>", "null"},
    {"<_a/>", "null"},
    {"< a/>", "null"},
    // Attributes: double quotes only, blanks around "=" and before "/>".
    {"<a x=\"1\"/>", "a[x=1]"},
    {"<a x = \"1\"  / >", "a[x=1]"},
    {"<a x='1'/>", "null"},
    {"<a x=1/>", "null"},
    {"<a x=\"1\"y=\"2\"/>", "a[x=1 y=2]"},
    {"<a x=\"\"/>", "a[x=~]"},
    {"<a v=\"<b> & \n 'q'\"/>", "a[v=<b> & \n 'q']"},
    {"<a b=\"1\" c=\"2\" b=\"3\"/>", "a[b=1 c=2 b=3]"},
    {"<a _x=\"1\"/>", "a[_x=1]"},
    // An attribute without "=" is dropped, and reading goes on.
    {"<a x/>", "a"},
    {"<a x y=\"2\"/>", "a[y=2]"},
    {"<a x>t</a>", "a\"t\""},
    // A character that cannot continue a start tag ends the element there.
    {"<a x=\"1\" ?>", "a[x=1]"},
    {"<a x=\"1\">t</a>", "a[x=1]\"t\""},
    {"<r><a-b></r>", "r\"-b>\"(a)"},
    {"<a\xC3\xA9/>", "a"},
    // Text: the last run survives; leading white space goes, trailing stays.
    {"<r>x<b/>y</r>", "r\"y\"(b)"},
    {"<r>x<b/></r>", "r\"x\"(b)"},
    {"<r>  hello world \t</r>", "r\"hello world \t\""},
    {"<r> \r\n\t </r>", "r"},
    {"<r>1 > 0 & 2</r>", "r\"1 > 0 & 2\""},
    // Children keep their order, repeated names included.
    {"<r><b/><c x=\"1\"/><b>t</b></r>", "r(b c[x=1] b\"t\")"},
    {"<r><s><t/></s></r>", "r(s(t))"},
    // The closing name is compared without regard to ASCII case.
    {"<Abc></aBC>", "Abc"},
    {"<a></ a >", "a"},
    {"<a></b>", "null"},
    {"<a></ab>", "null"},
    {"<ab></a>", "null"},
    {"<a></>", "null"},
    {"<a><b></a></b>", "null"},
    {"<a></a x>", "null"},
    // Nothing after the root is looked at.
    {"<a/><b/>", "a"},
    {"<a></a>trailing <<< garbage", "a"},
    {"<a x=\"1\" ?<<<", "a[x=1]"},
    // Truncated texts.
    {"<", "null"},
    {"<a", "null"},
    {"<a ", "null"},
    {"<a x", "null"},
    {"<a x ", "null"},
    {"<a x=\"1\" ", "null"},
    {"<a x=", "null"},
    {"<a x=\"1", "null"},
    {"<a x=\"1\"", "null"},
    {"<a/", "null"},
    {"<a/ x", "null"},
    {"<a>", "null"},
    {"<a>text", "null"},
    {"<a><b/>", "null"},
    {"<a></a", "null"},
    {"<a></", "null"},
    {"<r><b x=\"1\"></r>", "null"},
};

TEST(XmlReader, Grammar)
{
    for (const Case& c : kGrammar)
        EXPECT_EQ(read(c.text), c.tree) << "text: " << c.text;
}

TEST(XmlReader, ZeroBytes)
{
    // A zero byte ends the text: binary data after the root is never seen,
    // inside it the root is unfinished.
    const char tail[] = "<a x=\"1\"/>\0\x01\xff<b>";
    EXPECT_EQ(read(std::string(tail, sizeof tail)), "a[x=1]");
    const char inside[] = "<a>\0</a>";
    EXPECT_EQ(read(std::string(inside, sizeof inside)), "null");
    const char inValue[] = "<a x=\"1\0\"/>";
    EXPECT_EQ(read(std::string(inValue, sizeof inValue)), "null");
}

std::string nested(int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<e>";
    for (int i = 0; i < depth; ++i)
        s += "</e>";
    return s;
}

int depthOf(const xmltag_tag* t)
{
    int d = 0;
    for (; t; t = t->children)
        ++d;
    return d;
}

TEST(XmlReader, NestingIsBounded)
{
    const std::string limit = nested(kMaxXmlDepth);
    xmltag_tag* deep = readXMLMemory(limit.data(), limit.size());
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(depthOf(deep), kMaxXmlDepth);
    freeTag(deep);

    EXPECT_EQ(read(nested(kMaxXmlDepth + 1)), "null");
    EXPECT_EQ(read(nested(100000)), "null");
    // Only openings, as a truncated file would have them.
    EXPECT_EQ(read(std::string(300000, '<').replace(0, 0, "<a>")), "null");
    std::string opens;
    for (int i = 0; i < 100000; ++i)
        opens += "<e>";
    EXPECT_EQ(read(opens), "null");
}

TEST(XmlReader, ManySiblingsAndAttributes)
{
    const int n = 100000;
    std::string s = "<r";
    for (int i = 0; i < n; ++i)
        s += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    s += ">";
    for (int i = 0; i < n; ++i)
        s += "<c>" + std::to_string(i) + "</c>";
    s += "</r>";

    xmltag_tag* root = readXMLMemory(s.data(), s.size());
    ASSERT_NE(root, nullptr);
    int attrs = 0;
    for (const xmltag_attr* a = root->attributes; a; a = a->next, ++attrs)
        ASSERT_EQ(std::string(a->value), std::to_string(attrs));
    int children = 0;
    for (const xmltag_tag* c = root->children; c; c = c->next, ++children)
        ASSERT_EQ(std::string(c->text), std::to_string(children));
    EXPECT_EQ(attrs, n);
    EXPECT_EQ(children, n);
    freeTag(root);
    freeTag(nullptr);
}

TEST(XmlReader, ClosingNameLimit)
{
    for (int len : {kMaxXmlClosingName, kMaxXmlClosingName + 1, 10000}) {
        std::string name(static_cast<size_t>(len), 'n');
        std::string text = "<" + name + "></" + name + ">";
        EXPECT_EQ(read(text), len <= kMaxXmlClosingName ? name : "null") << len;
        // Self-closed, the same name needs no closing tag.
        EXPECT_EQ(read("<" + name + "/>"), name);
    }
}

class XmlFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/tessarine-xml-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::string& bytes)
    {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string dir;
};

TEST_F(XmlFile, PresetWithLinkBlock)
{
    // A preset file: the XML part, then the binary link block (zero bytes,
    // "<" and ">" included), which the reader never looks at.
    std::string xml = "<SETTINGS>\n<PRESET name=\"Soft Pad\">\n";
    for (int i = 0; i < 178; ++i)
        xml += "<SET param=\"param_" + std::to_string(i) + "\"   value=\"0.500000\" />\n";
    xml += "</PRESET>\n</SETTINGS>\n";
    std::string links(2136, '\0');
    for (size_t i = 0; i < links.size(); i += 7)
        links[i] = static_cast<char>(i % 3 == 0 ? '<' : 0xFF);

    xmltag_tag* root = readXML(write("Soft Pad.xml", xml + links).c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->name, "SETTINGS");
    ASSERT_NE(root->children, nullptr);
    EXPECT_STREQ(root->children->attributes->value, "Soft Pad");
    int sets = 0;
    for (const xmltag_tag* s = root->children->children; s; s = s->next, ++sets) {
        ASSERT_STREQ(s->attributes->next->name, "value");
        ASSERT_STREQ(s->attributes->next->value, "0.500000");
    }
    EXPECT_EQ(sets, 178);
    freeTag(root);
}

TEST_F(XmlFile, WhatCannotBeRead)
{
    const std::string fifo = dir + "/pipe.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* kind;
        std::string path;
    } kinds[] = {
        {"missing", dir + "/missing.xml"},
        {"folder", dir},
        {"device", "/dev/null"},
        {"FIFO without a writer", fifo},
        {"empty", write("empty.xml", "")},
        {"broken", write("broken.xml", "<GUI><knob x=\"1\"")},
    };
    for (const auto& k : kinds) {
        // A reader that blocks is let go after two seconds by opening the
        // FIFO's other end, and the wait counts as a failure.
        auto read = std::async(std::launch::async, [&] { return readXML(k.path.c_str()); });
        const bool blocked = read.wait_for(std::chrono::seconds(2)) == std::future_status::timeout;
        if (blocked)
            close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        EXPECT_FALSE(blocked) << k.kind;
        EXPECT_EQ(read.get(), nullptr) << k.kind;
    }
    EXPECT_EQ(readXML(nullptr), nullptr);

    // Larger than the cap: not read at all (a sparse file costs no disk).
    std::string big = write("big.xml", "<a/>");
    ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(kMaxXmlFileSize) + 1), 0);
    size_t size = 1;
    EXPECT_EQ(readxml(big.c_str(), &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(readXML(big.c_str()), nullptr);
    ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(kMaxXmlFileSize)), 0);
    xmltag_tag* capped = readXML(big.c_str());
    ASSERT_NE(capped, nullptr);
    EXPECT_STREQ(capped->name, "a");
    freeTag(capped);
}

TEST_F(XmlFile, RawBytes)
{
    const std::string bytes("<a>\0\x01\xfe</a>", 10);
    size_t size = 0;
    char* text = readxml(write("raw.xml", bytes).c_str(), &size);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(size, bytes.size());
    EXPECT_EQ(std::string(text, size), bytes);
    EXPECT_EQ(text[size], 0);
    std::free(text);
}

}  // namespace
