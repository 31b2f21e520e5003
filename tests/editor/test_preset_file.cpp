// Preset files: the writer's layout, what the reader accepts and refuses,
// the link block's rules, names from paths, and the factory bank read and
// written back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "ParamTable.h"
#include "PresetFile.h"

namespace {

namespace fs = std::filesystem;

// The trailing slash lets a file name be appended directly. TESSARINE_SOURCE_DIR must come from
// the build as a string.
const std::string kFactory = std::string(TESSARINE_SOURCE_DIR) + "/resources/factory/Presets/Tessarine/";

// A fresh directory for one test or one case, deleted with the object. Since it starts empty,
// entries() counts exactly what the test and the writer put there, which is how the tests notice a
// forgotten temporary file.
class PresetFolder {
public:
    PresetFolder()
    {
        const char* home = getenv("TESSARINE_TEST_HOME");
        // mkdtemp needs the six X at the end and overwrites them in place, so the pattern is a
        // writable string and not a constant.
        std::string pattern = std::string(home ? home : "/tmp") + "/presets-XXXXXX";
        path_ = std::string(mkdtemp(pattern.data())) + "/";
    }
    ~PresetFolder()
    {
        // A test may have taken the write bit from the folder and ended early on a failed ASSERT.
        // Without that bit an ordinary user could not delete the entries, so it is given back
        // first.
        chmod(path_.c_str(), 0755);
        // The overload with an error code reports a failed removal through it; an exception for
        // that leaving a destructor would end the whole test run.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // The name may include a subfolder, as in "sub/Target.xml", but that subfolder must already
    // exist.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // bytes are in the file before the caller changes its mode or reads it.
        std::ofstream(path_ + name, std::ios::binary) << bytes;
        return path_ + name;
    }
    // Counts direct children, without "." and "..", and does not descend. A symbolic link counts
    // as one entry even if its target is missing.
    size_t entries() const { return (size_t)std::distance(fs::directory_iterator(path_), fs::directory_iterator()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A file that cannot be opened gives an empty string, just as an empty file does, so callers
// compare with the full expected bytes.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The values climb from 0 for id 0 to 1 for id 177, and neighbours differ by about 0.00565. That
// is far more than the sixth decimal, so a value written at the wrong position shows up in a
// comparison.
ProgramRecord sampleRecord()
{
    ProgramRecord r;
    // Clears the whole record, so any field not set below has a defined content when the record
    // goes to the writer.
    memset(&r, 0, sizeof(r));
    for (int id = 0; id < ParamIds::kHostCount; id++) {
        r.values[id] = (float)id / 177.f;
        r.links[id] = {MidiLink::kNone, 0, 127};
    }
    // Two links differ from the default: one with a special source and a narrowed range, one with
    // a plain controller number. They make a block that is shifted or left at its defaults
    // visible.
    r.links[5] = {MidiLink::kVelocity, 10, 100};
    r.links[59] = {7, 0, 127};
    return r;
}

// Builds the expected link block independently of the writer: source, min and max as 32-bit
// little-endian numbers, 12 bytes a link and 178 * 12 = 2136 in all. The pointer must lead to
// kHostCount links. Going through uint32_t gives negative numbers their two's complement bytes, so
// -5 becomes fb ff ff ff, whatever the byte order of the machine.
std::string linkBytes(const MidiLink* links)
{
    std::string out;
    for (int id = 0; id < ParamIds::kHostCount; id++)
        for (int32_t v : {links[id].source, links[id].min, links[id].max})
            for (int i = 0; i < 4; i++)
                out += (char)(((uint32_t)v >> (8 * i)) & 0xff);
    return out;
}

// The line ends are dropped, and a final newline adds no empty line at the end, so the count is
// that of the written lines.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);)
        out.push_back(line);
    return out;
}

// The writer's XML part for 178 values, without a link block.
std::string xmlOf(const char* name = "Test")
{
    // The sample's values all print with the same width, so the length varies with the name alone:
    // 9218 characters plus the name, or 9222 for "Test". The size rules of the link block tests
    // rest on this.
    return PresetFile::xmlText(sampleRecord(), name);
}

TEST(PresetWriter, WritesNameKeysValuesAndLinkBlock)
{
    PresetFolder folder;
    const ProgramRecord r = sampleRecord();
    const std::string path = folder.path() + "Soft Pad.xml";
    ASSERT_TRUE(PresetFile::write(path.c_str(), r, "Soft Pad", r.links));
    const std::string bytes = readBytes(path);
    // 9218 is the XML with an empty name, 8 the length of "Soft Pad" and 2136 the link block. The
    // exact size also rules out any separator between the two parts.
    ASSERT_EQ(bytes.size(), 9218u + 8 + 2136);
    const std::string xml = bytes.substr(0, bytes.size() - 2136);
    EXPECT_EQ(bytes.substr(xml.size()), linkBytes(r.links));

    const std::vector<std::string> l = lines(xml);
    // Two opening lines, 178 SET lines and two closing lines.
    ASSERT_EQ(l.size(), 182u);
    EXPECT_EQ(l[0], "<SETTINGS>");
    EXPECT_EQ(l[1], "<PRESET name=\"Soft Pad\">");
    for (int id = 0; id < ParamIds::kHostCount; id++) {
        char value[16];
        // Six decimals after the point: id 59 is 59/177 and prints as 0.333333. This print follows
        // the locale too, so the process must be using a decimal point here.
        snprintf(value, sizeof(value), "%f", (double)r.values[id]);
        // The 74 ids from 96 to 169 share one key. The key therefore cannot tell them apart, and
        // the order of the lines carries the id.
        const std::string key = id >= 96 && id <= 169 ? "tuning_array" : paramKey(id);
        EXPECT_EQ(l[2 + id], "<SET param=\"" + key + "\"   value=\"" + value + "\" />") << id;
    }
    EXPECT_EQ(l[180], "</PRESET>");
    EXPECT_EQ(l[181], "</SETTINGS>");
    EXPECT_EQ(folder.entries(), 1u) << "no temporary file is left";
}

// What no preset file can hold is written as the reader would take it: a
// name's '"' as '\'', values held to 0..1, links the engine cannot take as
// none or held to 0..127. A decimal comma in the locale changes nothing.
TEST(PresetWriter, WritesOnlyWhatReadsBack)
{
    ProgramRecord r = sampleRecord();
    r.values[0] = 7.f;
    r.values[1] = -2.f;
    r.values[2] = NAN;
    // Source 200 is no usable controller, so the whole link is expected to become none. The next
    // link has a good source and keeps it; just its ends are moved, from -4 to 0 and from 300 to
    // 127.
    r.links[3] = {200, 5, 6};
    r.links[4] = {9, -4, 300};
    const char* saved = setlocale(LC_NUMERIC, nullptr);
    // The pointer from setlocale may be overwritten by the next call, so the name is copied before
    // the locale changes.
    const std::string before = saved ? saved : "C";
    // setlocale returns null and changes nothing for a locale that is not installed, so the loop
    // stops at the first one present. If none is, the write runs under the locale already set.
    for (const char* comma : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
        if (setlocale(LC_NUMERIC, comma))
            break;
    PresetFolder folder;
    const std::string path = folder.path() + "q.xml";
    ASSERT_TRUE(PresetFile::write(path.c_str(), r, "say \"hi\"", r.links));
    // Restored before anything is checked, because the locale belongs to the whole process and
    // other tests format their expected values with "%f".
    setlocale(LC_NUMERIC, before.c_str());

    const std::string bytes = readBytes(path);
    // A double quote inside the name would end the attribute early and break the XML.
    EXPECT_NE(bytes.find("<PRESET name=\"say 'hi'\">"), std::string::npos);
    EXPECT_NE(bytes.find("value=\"1.000000\""), std::string::npos);
    // The search also covers the link block, where a comma is the byte 0x2c. A max of 300 written
    // unheld would be caught here as well, since 300 is 0x012c and its low byte comes first.
    EXPECT_EQ(bytes.find(','), std::string::npos) << "a decimal comma in the values";
    const PresetFile::Content c = PresetFile::read(path.c_str());
    ASSERT_EQ(c.error, PresetFile::Error::None);
    EXPECT_EQ(c.values[0], 1.f);
    EXPECT_EQ(c.values[1], 0.f);
    EXPECT_EQ(c.values[2], 0.f);
    ASSERT_TRUE(c.hasLinks);
    EXPECT_EQ(c.links[3].source, MidiLink::kNone);
    EXPECT_EQ(c.links[4].min, 0);
    EXPECT_EQ(c.links[4].max, 127);
    // The sample's velocity link shows that a valid special source passes through while its
    // neighbours are corrected.
    EXPECT_EQ(c.links[5].source, MidiLink::kVelocity);
}

// A write that fails says so and leaves the good file that was there.
TEST(PresetWriter, FailureKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root; CI runs this as nobody (tests/unprivileged.txt)";
    PresetFolder folder;
    const ProgramRecord r = sampleRecord();
    const std::string path = folder.write("Keep.xml", "old");
    // The folder loses its write bit but the file keeps its own. Overwriting the file in place
    // would still work, so the expected failure shows that the writer does not fall back to that.
    chmod(folder.path().c_str(), 0555);
    std::string error;
    EXPECT_FALSE(PresetFile::write(path.c_str(), r, "Keep", r.links, &error));
    EXPECT_FALSE(error.empty());
    chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(folder.entries(), 1u);
}

// A file the user may not write is refused and stays as it was, also
// behind a link. A file with no write bit at all is read-only for root as
// well; one the owner may not write (but the group may) binds all but root.
TEST(PresetWriter, ATargetTheUserMayNotWriteStaysAsItWas)
{
    // bindsRoot says whether the refusal is expected for root too; the other case is skipped when
    // the tests run as root.
    const struct {
        const char* what;
        mode_t mode;
        bool throughLink;
        bool bindsRoot;
    } cases[] = {
        {"read-only", 0444, false, true},
        {"read-only behind a link", 0444, true, true},
        {"no write bit for the owner", 0464, false, false},
    };
    const ProgramRecord r = sampleRecord();
    for (const auto& c : cases) {
        if (!c.bindsRoot && geteuid() == 0)
            continue;
        PresetFolder folder;
        const std::string file = folder.write("Kept.xml", "old");
        // chmod sets the mode exactly, whereas the mode given at creation is reduced by the umask.
        chmod(file.c_str(), c.mode);
        std::string path = file;
        if (c.throughLink) {
            path = folder.path() + "Link.xml";
            // A relative target is resolved from the link's own folder, so the working directory
            // of the test does not matter.
            ASSERT_EQ(symlink("Kept.xml", path.c_str()), 0);
        }
        std::string error;
        // Replacing a file by a rename needs write permission on the folder, and that is given
        // here. The refusal must therefore come from the permissions of the file itself.
        EXPECT_FALSE(PresetFile::write(path.c_str(), r, "Kept", r.links, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(readBytes(file), "old") << c.what;
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        // The mask removes the file type bits that st_mode carries beside the permissions.
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.what;
        EXPECT_EQ(folder.entries(), c.throughLink ? 2u : 1u) << c.what << ": nothing left beside it";
    }
}

// Saving onto a symbolic link replaces the file it leads to, beside that
// file, and keeps the link; the replaced file keeps its permissions.
TEST(PresetWriter, SavingThroughALinkReplacesItsTarget)
{
    const ProgramRecord r = sampleRecord();
    const std::string expected = PresetFile::xmlText(r, "Linked") + linkBytes(r.links);
    const struct {
        const char* what;
        bool absolute;
        bool chain;    // a link to a link
        bool dangling; // the target does not exist yet
    } cases[] = {
        {"relative link", false, false, false},
        {"absolute link", true, false, false},
        {"a link to a link", false, true, false},
        {"a link to a file not yet there", false, false, true},
    };
    for (const auto& c : cases) {
        // Link and target live in separate folders, so a temporary file left beside either of them
        // shows in that folder's count.
        PresetFolder links, targets;
        fs::create_directory(targets.path() + "sub");
        const std::string target = targets.path() + "sub/Target.xml";
        if (!c.dangling) {
            targets.write("sub/Target.xml", "old");
            // 0640 differs from the 0644 expected of a newly created file, so a replacement that
            // did not take over the old permissions would be noticed.
            chmod(target.c_str(), 0640);
        }
        // The relative form climbs out of the links folder and down into the other one. It leads
        // to the target only if it is resolved from the link's folder.
        const std::string to = c.absolute ? target : fs::relative(target, links.path()).string();
        std::string link = links.path() + "Linked.xml";
        ASSERT_EQ(symlink(to.c_str(), link.c_str()), 0);
        // First.xml leads to Linked.xml, which leads to the target, and the write goes to
        // First.xml. Following a single step would replace Linked.xml and leave the target at
        // "old".
        if (c.chain) {
            const std::string first = links.path() + "First.xml";
            ASSERT_EQ(symlink("Linked.xml", first.c_str()), 0);
            link = first;
        }
        ASSERT_TRUE(PresetFile::write(link.c_str(), r, "Linked", r.links)) << c.what;
        // is_symlink looks at the link itself and does not follow it, so a regular file put in its
        // place would fail here.
        EXPECT_TRUE(fs::is_symlink(link)) << c.what;
        EXPECT_EQ(readBytes(target), expected) << c.what;
        struct stat st;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.dangling ? 0644u : 0640u) << c.what;
        EXPECT_EQ(links.entries(), c.chain ? 2u : 1u) << c.what;
        EXPECT_EQ((size_t)std::distance(fs::directory_iterator(targets.path() + "sub"), fs::directory_iterator()), 1u)
            << c.what;
    }
    // A loop of links is refused.
    PresetFolder folder;
    // A leads to B and B back to A, so following them never reaches a file. The write must give up
    // and leave the link in place.
    ASSERT_EQ(symlink("B.xml", (folder.path() + "A.xml").c_str()), 0);
    ASSERT_EQ(symlink("A.xml", (folder.path() + "B.xml").c_str()), 0);
    EXPECT_FALSE(PresetFile::write((folder.path() + "A.xml").c_str(), r, "A", r.links));
    EXPECT_TRUE(fs::is_symlink(folder.path() + "A.xml"));
}

TEST(PresetWriter, FailureOnAFolderLeavesNothing)
{
    PresetFolder folder;
    // The target name is taken by a folder, which a file cannot replace. The one entry counted
    // afterwards is that folder, with no temporary file beside it.
    fs::create_directory(folder.path() + "Busy.xml");
    const ProgramRecord r = sampleRecord();
    EXPECT_FALSE(PresetFile::write((folder.path() + "Busy.xml").c_str(), r, "Busy", r.links));
    EXPECT_EQ(folder.entries(), 1u);
    // The parent folders do not exist, and the writer is expected to fail here instead of creating
    // them.
    EXPECT_FALSE(PresetFile::write((folder.path() + "no/such/folder.xml").c_str(), r, "x", r.links));
}

// Every factory preset gives a name and all 178 values, and the writer
// gives back its bytes exactly: the bank is the writer's own output.
TEST(FactoryPresets, ReadAndWrittenBackByteForByte)
{
    PresetFolder folder;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kFactory)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".xml")
            continue;
        files++;
        const PresetFile::Content c = PresetFile::read(entry.path().c_str());
        ASSERT_EQ(c.error, PresetFile::Error::None) << file << ": " << c.messageText;
        EXPECT_EQ(c.valueCount, ParamIds::kHostCount) << file;
        // The name stored in the preset must match its file name, so a renamed factory file needs
        // its name attribute changed too.
        EXPECT_EQ(std::string(c.name) + ".xml", file);
        EXPECT_LE(strlen(c.name), PresetFile::kMaxNameChars) << file;
        EXPECT_TRUE(c.hasLinks) << file;
        ProgramRecord r;
        memset(&r, 0, sizeof(r));
        // The values go through float and back to text. Between 0 and 1 a float is off by at most
        // about 0.00000003, far below half of the sixth decimal, so the same digits can be printed
        // again.
        memcpy(r.values, c.values, sizeof(r.values));
        const std::string copy = folder.path() + file;
        // The links are passed as their own argument, straight from the reader; those inside r
        // stay zero.
        ASSERT_TRUE(PresetFile::write(copy.c_str(), r, c.name, c.links));
        EXPECT_EQ(readBytes(copy), readBytes(entry.path().string())) << file;
    }
    // Guards against a pass without work: with an empty folder the loop would check nothing.
    EXPECT_GE(files, 32);
}

// What the reader takes beyond the writer's own output.
TEST(PresetReader, ValuesByPositionAsExpressions)
{
    // The length of values is also the expected valueCount. A SET without a value attribute takes
    // no position, so case A has two values, while an empty value counts as 0. In case B, x stays
    // defined for the next SET: 0.2 * 2 + 0.1 = 0.5. In case E the second PRESET starts again at
    // id 0, so 0.9 replaces 0.1 while 0.2 and the count of 2 remain.
    struct Case {
        const char* what;
        std::string text;
        std::vector<float> values; // ids 0.. in order
        const char* name;
    } cases[] = {
        {"param attributes are not read", "<settings><PRESET name=\"A\"><SET param=\"param_master_gain\" value=\"0.25\"/>"
                                          "<SET value=\"0.5\" param=\"nonsense\"/><SET/></PRESET></settings>",
         {0.25f, 0.5f}, "A"},
        {"expressions and assignments", "<SETTINGS><preset NAME=\"B\"><set value=\"1/2\"/><set value=\"x = 0.2\"/>"
                                        "<set value=\"x * 2 + 0.1\"/><set value=\"\"/></preset></SETTINGS>",
         {0.5f, 0.2f, 0.5f, 0.f}, "B"},
        {"held to 0..1", "<SETTINGS><PRESET name=\"C\"><SET value=\"7\"/><SET value=\"-3\"/></PRESET></SETTINGS>",
         {1.f, 0.f}, "C"},
        {"a SET with two values gives two", "<SETTINGS><PRESET name=\"D\"><SET value=\"0.1\" value=\"0.3\"/>"
                                            "</PRESET></SETTINGS>",
         {0.1f, 0.3f}, "D"},
        {"later PRESETs overwrite, the last name counts",
         "<SETTINGS><PRESET name=\"E1\"><SET value=\"0.1\"/><SET value=\"0.2\"/></PRESET><OTHER/>"
         "<PRESET name=\"x\" name=\"E2\"><SET value=\"0.9\"/></PRESET></SETTINGS>",
         {0.9f, 0.2f}, "E2"},
        {"names of 24 characters keep 23", "<SETTINGS><PRESET name=\"ABCDEFGHIJKLMNOPQRSTUVWX\"></PRESET></SETTINGS>",
         {}, "ABCDEFGHIJKLMNOPQRSTUVW"},
    };
    for (const Case& c : cases) {
        // "mem" stands where a path would, for use in messages.
        const PresetFile::Content got = PresetFile::parse(c.text.data(), c.text.size(), "mem");
        EXPECT_EQ(got.error, PresetFile::Error::None) << c.what;
        // An ASSERT, because the loop below compares value by value and makes sense only if the
        // counts agree.
        ASSERT_EQ(got.valueCount, (int)c.values.size()) << c.what;
        for (size_t i = 0; i < c.values.size(); i++)
            EXPECT_FLOAT_EQ(got.values[i], c.values[i]) << c.what << " value " << i;
        EXPECT_STREQ(got.name, c.name) << c.what;
        EXPECT_FALSE(got.hasLinks) << c.what;
    }

    // 200 values are 22 more than there are ids. The surplus must be dropped without being counted
    // or stored.
    std::string many = "<SETTINGS><PRESET name=\"F\">";
    for (int i = 0; i < 200; i++)
        many += "<SET value=\"" + std::to_string(i % 2) + "\"/>";
    many += "</PRESET></SETTINGS>";
    const PresetFile::Content got = PresetFile::parse(many.data(), many.size(), "mem");
    EXPECT_EQ(got.valueCount, ParamIds::kHostCount) << "values past the 178th are ignored";
}

// Broken files: the message each gives, and what was read before it.
TEST(PresetReader, BrokenFilesGiveTheirMessage)
{
    using E = PresetFile::Error;
    const std::string good = xmlOf();
    // valuesBefore shows how far reading got. The truncated file expects 0 although its first half
    // holds many complete SET tags, so no value is taken until the XML as a whole has parsed. A
    // bad value stops later: "1/0" in second place leaves a count of 1, and the good value after
    // it is not read.
    struct Case {
        const char* what;
        // The garbage case gives its length explicitly because it contains a zero byte, at which a
        // plain string literal would end.
        std::string bytes;
        E error;
        const char* text;
        const char* caption;
        int valuesBefore;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), E::BadXml, "Error reading", "mem", 0},
        {"binary garbage", std::string("\x7f\x45\x4c\x46\x02\x01\x00\xff\xfe", 9), E::BadXml, "Error reading", "mem", 0},
        {"a megabyte of -", std::string(1 << 20, '-'), E::BadXml, "Error reading", "mem", 0},
        {"empty", "", E::BadXml, "Error reading", "mem", 0},
        {"another root", "<WIZARD><PRESET name=\"A\"><SET value=\"1\"/></PRESET></WIZARD>", E::NoSettings,
         "Missing <settings> tag in wizard file", "File error", 0},
        {"no name", "<SETTINGS><PRESET><SET value=\"1\"/></PRESET></SETTINGS>", E::NoName,
         "Missing suitable preset name", "File error", 0},
        {"empty name", "<SETTINGS><PRESET name=\"\"></PRESET></SETTINGS>", E::NoName, "Missing suitable preset name",
         "File error", 0},
        {"1/0", "<SETTINGS><PRESET name=\"A\"><SET value=\"0.5\"/><SET value=\"1/0\"/><SET value=\"0.5\"/></PRESET>"
                "</SETTINGS>",
         E::BadValue, "1/0", "Error evaluating setting value", 1},
        {"unknown name", "<SETTINGS><PRESET name=\"A\"><SET value=\"0.5\"/><SET value=\"0.1\"/><SET value=\"loud\"/>"
                         "</PRESET></SETTINGS>",
         E::BadValue, "loud", "Error evaluating setting value", 2},
        {"a second PRESET without a name",
         "<SETTINGS><PRESET name=\"A\"><SET value=\"0.5\"/></PRESET><PRESET><SET value=\"1\"/></PRESET></SETTINGS>",
         E::NoName, "Missing suitable preset name", "File error", 1},
    };
    for (const Case& c : cases) {
        const PresetFile::Content got = PresetFile::parse(c.bytes.data(), c.bytes.size(), "mem");
        EXPECT_EQ(got.error, c.error) << c.what;
        // Text and caption change roles with the error: bad XML puts the file in the caption,
        // while a bad value puts the offending expression in the text.
        EXPECT_EQ(got.messageText, c.text) << c.what;
        EXPECT_EQ(got.messageCaption, c.caption) << c.what;
        EXPECT_EQ(got.valueCount, c.valuesBefore) << c.what;
        EXPECT_FALSE(got.hasLinks) << c.what;
    }
}

// Only regular files are read, and opening never blocks.
TEST(PresetReader, RefusesWhatIsNotARegularFile)
{
    PresetFolder folder;
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a blocking open would hang the test.
    const std::string fifo = folder.path() + "pipe.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(folder.path() + "dir.xml");
    const std::string unreadable = folder.write("locked.xml", xmlOf());
    // Mode 0 does not stop root from reading, so this file joins the list just for other users.
    chmod(unreadable.c_str(), 0);
    std::vector<std::string> paths = {fifo, folder.path() + "dir.xml", folder.path() + "missing.xml"};
    if (geteuid() != 0)
        paths.push_back(unreadable);
    for (const std::string& p : paths) {
        const PresetFile::Content got = PresetFile::read(p.c_str());
        EXPECT_EQ(got.error, PresetFile::Error::CannotOpen) << p;
        EXPECT_EQ(got.messageText, p);
        EXPECT_EQ(got.messageCaption, "File error");
    }
    // A read-only file is read as any other.
    const std::string readOnly = folder.write("ro.xml", xmlOf("RO"));
    chmod(readOnly.c_str(), 0444);
    EXPECT_EQ(PresetFile::read(readOnly.c_str()).error, PresetFile::Error::None);
}

// The link block is taken only from a file longer than 9421 bytes and only
// from behind the XML root; a record out of range is held to the ranges and
// the other records are kept.
TEST(PresetReader, LinkBlockRules)
{
    const ProgramRecord r = sampleRecord();
    const std::string block = linkBytes(r.links);
    std::string padded = xmlOf();
    // 9222 + 3000 = 12222 bytes, well over the limit of 9421. The spaces go inside the PRESET
    // element, so length alone must not make the reader see a block.
    padded.insert(padded.find("</PRESET>"), 3000, ' '); // a long XML part, no block

    // Stray records among good ones, and what each is read as.
    MidiLink stray[ParamIds::kHostCount], held[ParamIds::kHostCount];
    memcpy(stray, r.links, sizeof(stray));
    memcpy(held, r.links, sizeof(held));
    // Two rules meet here. A source out of range turns the link into none with the full range
    // 0..127, whatever its ends were. With a good source, min and max are held separately and
    // never compared, which is why 127..0 stays inverted.
    const struct {
        int id;
        MidiLink written, read;
    } records[] = {
        {ParamIds::kMasterGain, {7, 0, 128}, {7, 0, 127}}, // max just past 127
        {ParamIds::kLfo1ToLfo2, {1, -5, 300}, {1, 0, 127}}, // min and max held
        {ParamIds::kLfo1ToNoiseFreq, {MidiLink::kVelocity - 1, 3, 4}, {MidiLink::kNone, 0, 127}}, // below velocity
        {ParamIds::kLfo1ToNoiseHorn, {128, 3, 4}, {MidiLink::kNone, 0, 127}}, // past the controllers
        {ParamIds::kLfo1ToAm2, {INT32_MIN, INT32_MIN, INT32_MAX}, {MidiLink::kNone, 0, 127}},
        {ParamIds::kLfo1ToLips, {MidiLink::kAftertouch, 127, 0}, {MidiLink::kAftertouch, 127, 0}}, // inverted stays
    };
    // Each record is put into both tables at the same id; the untouched ids show that a stray
    // record does not disturb its neighbours.
    for (const auto& rec : records) {
        stray[rec.id] = rec.written;
        held[rec.id] = rec.read;
    }
    // Expected for newlines in place of a block: four of them read as 0x0a0a0a0a, or 168430090,
    // far past the controllers. The block still counts as present, but all its links are none.
    MidiLink none[ParamIds::kHostCount];
    for (MidiLink& l : none)
        l = {MidiLink::kNone, 0, 127};

    // Sizes against the limit of 9421: the file with the 22-letter name has 9240 bytes and stays
    // below it. The one with another root has 8015 + 2136 = 10151 and lies above, so its links are
    // expected even though its root is not SETTINGS.
    struct Case {
        const char* what;
        std::string bytes;
        const MidiLink* links; // null: the file carries no block
    } cases[] = {
        {"the writer's file", xmlOf() + block, r.links},
        {"no block, short", xmlOf("ABCDEFGHIJKLMNOPQRSTUV"), nullptr},
        {"no block, longer than 9421 bytes", padded, nullptr},
        {"records out of range", xmlOf() + linkBytes(stray), held},
        {"text after the root reads as no links", xmlOf() + std::string(3000, '\n'), none},
        {"another root keeps its block", "<OTHER>" + std::string(8000, ' ') + "</OTHER>" + block, r.links},
    };
    for (const Case& c : cases) {
        const PresetFile::Content got = PresetFile::parse(c.bytes.data(), c.bytes.size(), "mem");
        EXPECT_EQ(got.hasLinks, c.links != nullptr) << c.what;
        // Both conditions are needed: c.links is null for files without a block, and a mismatch
        // has already been reported above.
        if (got.hasLinks && c.links) {
            for (int id = 0; id < ParamIds::kHostCount; id++) {
                EXPECT_EQ(got.links[id].source, c.links[id].source) << c.what << " id " << id;
                EXPECT_EQ(got.links[id].min, c.links[id].min) << c.what << " id " << id;
                EXPECT_EQ(got.links[id].max, c.links[id].max) << c.what << " id " << id;
            }
        }
    }
}

TEST(PresetNames, FromPaths)
{
    // Slash, backslash and colon all end the folder part, and just the last extension is cut, so
    // "a.b.xml" gives "a.b". The 26 letters come out as the 23 from C to Y, losing characters at
    // both ends. Double quotes become single ones, as in the writer.
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/u/presets/Soft Pad.xml", "Soft Pad"},
        {"a.b.xml", "a.b"},
        {"C:x.xml", "x"},
        {"C:\\Presets\\Win Pad.xml", "Win Pad"},
        {"/p/ABCDEFGHIJKLMNOPQRSTUVWXYZ.xml", "CDEFGHIJKLMNOPQRSTUVWXY"},
        {"/p/my \"best\".xml", "my 'best'"},
        {"/p/Exactly twenty-two c.xml", "Exactly twenty-two c"},
        {".xml", ""},
        {"ab", ""},
    };
    for (const Case& c : cases) {
        // Room for 23 characters and the terminating zero. The filling shows that an empty result
        // is really written: ".xml" and "ab" succeed and must clear it.
        char name[24] = "unchanged";
        EXPECT_TRUE(PresetFile::nameFromPath(c.path, name, 2048)) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
    char name[24] = "unchanged";
    // 1 + 2048 + 4 = 2053 characters, more than the limit of 2048 passed in. A refused path must
    // leave the caller's buffer untouched.
    const std::string longPath = "/" + std::string(2048, 'a') + ".xml";
    EXPECT_FALSE(PresetFile::nameFromPath(longPath.c_str(), name, 2048));
    EXPECT_STREQ(name, "unchanged");
}

} // namespace
