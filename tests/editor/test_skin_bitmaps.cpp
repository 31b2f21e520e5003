// The bitmap cache of one skin reading.
#include <gtest/gtest.h>

#include <cstdio>

#include "CBitmap.h"
#include "CSkinHelper.h"
#include "SkinFolders.h"

namespace {

using skintest::DataFolder;
using skintest::writePng;

// A data folder with a single skin, so the setting 1 given to each helper selects the folder one.
struct SkinWithBitmaps : ::testing::Test {
    void SetUp() override
    {
        data.skin("one");
        // Width and height differ, so a mix-up of the two would show.
        writePng(data.path() + "one/knob.png", 4, 6);
        writePng(data.path() + "one/parts/strip.png", 2, 8);
    }
    DataFolder data;
};

TEST_F(SkinWithBitmaps, ANameIsLoadedOnceWhateverItsCase)
{
    CSkinHelper helper(nullptr, false, data.path(), 1);
    CBitmap* first = helper.loadBitmap("knob.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getWidth(), 4);
    EXPECT_EQ(first->getHeight(), 6);
    // Gone from the disk: only the cache can answer now.
    std::remove((data.path() + "one/knob.png").c_str());
    EXPECT_EQ(helper.loadBitmap("knob.png"), first);
    EXPECT_EQ(helper.loadBitmap("KNOB.PNG"), first);
    EXPECT_EQ(helper.bitmapCache.count(), 1);
    // A name may lead into a subfolder of the skin; it gets an entry of its own.
    EXPECT_NE(helper.loadBitmap("parts/strip.png"), nullptr);
    EXPECT_EQ(helper.bitmapCache.count(), 2);
}

TEST_F(SkinWithBitmaps, AMissingFileIsNotCached)
{
    CSkinHelper helper(nullptr, false, data.path(), 1);
    EXPECT_EQ(helper.loadBitmap("later.png"), nullptr);
    // A failed load leaves no entry behind. If it did, the file written next would never be found
    // by the same helper.
    EXPECT_EQ(helper.bitmapCache.count(), 0);
    writePng(data.path() + "one/later.png", 3, 3);
    EXPECT_NE(helper.loadBitmap("later.png"), nullptr);
}

TEST_F(SkinWithBitmaps, NamesThatLeaveTheSkinFolderOrDoNotFitAreRefused)
{
    // This file exists and can be read, so a null answer for the paths that lead to it comes from
    // the refusal and not from a missing file.
    writePng(data.path() + "outside.png", 2, 2);
    CSkinHelper helper(nullptr, false, data.path(), 1);
    // A step up, a step up hidden behind a subfolder, a full path, an empty name, and a name of
    // 300 characters.
    for (const std::string& name : {std::string("../outside.png"), std::string("parts/../../outside.png"),
                                   data.path() + "outside.png", std::string(""), std::string(300, 'a')}) {
        EXPECT_EQ(helper.loadBitmap(name.c_str()), nullptr) << name;
    }
    EXPECT_EQ(helper.loadBitmap(nullptr), nullptr);
    EXPECT_EQ(helper.bitmapCache.count(), 0);
}

TEST_F(SkinWithBitmaps, ABitmapAViewKeepsOutlivesTheReading)
{
    CBitmap* kept = nullptr;
    {
        CSkinHelper helper(nullptr, false, data.path(), 1);
        kept = helper.loadBitmap("knob.png");
        ASSERT_NE(kept, nullptr);
        // The count goes from 1, held by the cache, to 2. When the helper ends it gives up its own
        // reference and 1 remains, so the bitmap stays usable.
        kept->remember(); // as a view does
        EXPECT_EQ(kept->getNbReference(), 2);
    }
    EXPECT_EQ(kept->getNbReference(), 1);
    EXPECT_EQ(kept->getWidth(), 4);
    // Gives back the last reference; without it the bitmap would leak.
    kept->forget();
}

} // namespace
