// Finding and choosing skins in a data folder, and the "skin" setting with
// its rotation to the next skin.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "CSkinHelper.h"
#include "SkinFolders.h"
#include "SkinSetting.h"

namespace {

using skintest::DataFolder;

// How a data folder is laid out: each word is a skin folder, or, with a
// marker, something that is not a skin.
//   name      a folder with a readable skin.xml
//   name/     a folder without skin.xml
//   name=     a regular file where a folder is expected
//   name!     a folder whose skin.xml is itself a folder
//   name~     a folder whose skin.xml cannot be read
void build(const DataFolder& data, const std::vector<std::string>& entries)
{
    for (std::string e : entries) {
        const char mark = e.back();
        if (mark == '/' || mark == '=' || mark == '!' || mark == '~')
            e.pop_back();
        switch (mark) {
        case '/': data.folder(e); break;
        case '=': data.write(e, "<GUI></GUI>"); break;
        case '!': data.folder(e + "/skin.xml"); break;
        case '~':
            data.skin(e);
            chmod((data.path() + e + "/skin.xml").c_str(), 0);
            break;
        default: data.skin(e);
        }
    }
}

struct DiscoveryCase {
    const char* what;
    std::vector<std::string> entries;
    int setting;
    int number;          // the skin number after the choice
    int count;
    const char* folder;  // the chosen folder's name
};

TEST(SkinDiscovery, ChoosesByNumberAmongSortedSkinFolders)
{
    const bool root = geteuid() == 0; // root reads files of mode 0
    const DiscoveryCase cases[] = {
        {"no skin at all keeps the number and the name skin", {}, 2, 2, 0, "skin"},
        {"only things that are no skins", {"a/", "b=", "c!", "skin.xml="}, 1, 1, 0, "skin"},
        {"one skin, setting 2 falls back to it", {"only"}, 2, 1, 1, "only"},
        {"one skin, setting 0 is the first", {"only"}, 0, 1, 1, "only"},
        {"the second in name order", {"cedar", "amber", "birch"}, 2, 2, 3, "birch"},
        {"a number past the last is the last", {"cedar", "amber", "birch"}, 7, 3, 3, "cedar"},
        {"setting 0 with several is the first", {"cedar", "amber", "birch"}, 0, 1, 3, "amber"},
        {"non-skins are not counted", {"b=", "a/", "c", "d!", "e"}, 2, 2, 2, "e"},
        {"case is ignored in the order, then bytes decide", {"blue", "Blue", "amber", "Cyan"}, 2, 2, 4, "Blue"},
        {"names differing in case are two skins", {"blue", "Blue", "amber", "Cyan"}, 3, 3, 4, "blue"},
        {"an unreadable skin.xml is no skin", {"a~", "b"}, 1, 1, root ? 2 : 1, root ? "a" : "b"},
    };
    for (const DiscoveryCase& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder data;
        build(data, c.entries);
        CSkinHelper helper(nullptr, false, data.path(), c.setting);
        EXPECT_EQ(helper.getChoice().number, c.number);
        EXPECT_EQ(helper.getChoice().count, c.count);
        EXPECT_EQ(helper.getChoice().folder, c.folder);
        EXPECT_EQ(std::string(helper.skinFolder), data.path() + c.folder + "/");
        EXPECT_EQ(std::string(helper.xmlPath), data.path() + c.folder + "/skin.xml");
    }
}

TEST(SkinDiscovery, NoDataFolderLeavesThePathsEmpty)
{
    CSkinHelper helper(nullptr, true, "", 2);
    EXPECT_EQ(helper.getChoice().count, 0);
    EXPECT_STREQ(helper.xmlPath, "");
    EXPECT_STREQ(helper.skinFolder, "");
    EXPECT_EQ(helper.loadBitmap("back.png"), nullptr);
}

TEST(SkinDiscovery, FoldersWhosePathsWouldNotFitAreNoSkins)
{
    DataFolder data;
    const std::string longName(kMaxSkinPath - data.path().size() - 8, 'x'); // "/skin.xml" no longer fits
    data.skin(longName);
    data.skin("fits");
    EXPECT_EQ(listSkins(data.path()), std::vector<std::string>{"fits"});
}

TEST(SkinDiscovery, ASymbolicLinkToASkinFolderIsASkin)
{
    DataFolder data;
    DataFolder elsewhere;
    elsewhere.skin("real");
    std::filesystem::create_directory_symlink(elsewhere.path() + "real", data.path() + "linked");
    EXPECT_EQ(listSkins(data.path()), std::vector<std::string>{"linked"});
}

TEST(SkinSetting, StoredTextsAndTheNumbersTheyMean)
{
    const struct {
        const char* text;
        int number;
    } cases[] = {
        {"3", 3},   {"0", 0},     {" 12 ", 12}, {"255", 255}, {"256", kDefaultSkinNumber},
        {"", kDefaultSkinNumber}, {"-1", kDefaultSkinNumber}, {"2.5", kDefaultSkinNumber},
        {"x", kDefaultSkinNumber}, {"99999999999999999999", kDefaultSkinNumber},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseSkinSetting(c.text), c.number) << '"' << c.text << '"';
}

TEST(SkinSetting, RotationGoesToTheNextSkinAndWrapsToTheFirst)
{
    const struct {
        int inUse, count, next;
    } cases[] = {
        {1, 3, 2}, {2, 3, 3}, {3, 3, 1}, {1, 1, 1}, {0, 3, 1}, {2, 0, 1}, {255, 255, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextSkinNumber(c.inUse, c.count), c.next) << c.inUse << " of " << c.count;
}

TEST(SkinSetting, IsKeptThroughThePlatformSettings)
{
    ASSERT_TRUE(writeSkinSetting(3));
    EXPECT_EQ(readSkinSetting(), 3);
    ASSERT_TRUE(writeSkinSetting(1));
    EXPECT_EQ(readSkinSetting(), 1);
}

} // namespace
