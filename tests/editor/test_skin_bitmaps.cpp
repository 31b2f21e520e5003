// The bitmap cache of one skin reading, and the kit's refusal of images too
// large to decode.
#include <gtest/gtest.h>

#include <cstdio>

#include "CBitmap.h"
#include "CSkinHelper.h"
#include "SkinFolders.h"

namespace {

using skintest::DataFolder;
using skintest::writePng;

struct SkinWithBitmaps : ::testing::Test {
    void SetUp() override
    {
        data.skin("one");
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
    EXPECT_NE(helper.loadBitmap("parts/strip.png"), nullptr);
    EXPECT_EQ(helper.bitmapCache.count(), 2);
}

TEST_F(SkinWithBitmaps, AMissingFileIsNotCached)
{
    CSkinHelper helper(nullptr, false, data.path(), 1);
    EXPECT_EQ(helper.loadBitmap("later.png"), nullptr);
    EXPECT_EQ(helper.bitmapCache.count(), 0);
    writePng(data.path() + "one/later.png", 3, 3);
    EXPECT_NE(helper.loadBitmap("later.png"), nullptr);
}

TEST_F(SkinWithBitmaps, NamesThatLeaveTheSkinFolderOrDoNotFitAreRefused)
{
    writePng(data.path() + "outside.png", 2, 2);
    CSkinHelper helper(nullptr, false, data.path(), 1);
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
        kept->remember(); // as a view does
        EXPECT_EQ(kept->getNbReference(), 2);
    }
    EXPECT_EQ(kept->getNbReference(), 1);
    EXPECT_EQ(kept->getWidth(), 4);
    kept->forget();
}

// A PNG signature and header chunk claiming w x h, with no pixels behind it.
void writePngHeader(const std::string& path, uint32_t w, uint32_t h)
{
    unsigned char bytes[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = (unsigned char)(w >> (24 - 8 * i));
        bytes[20 + i] = (unsigned char)(h >> (24 - 8 * i));
    }
    bytes[24] = 8; // bit depth
    bytes[25] = 6; // RGBA
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes, 1, sizeof bytes, f);
    std::fclose(f);
}

TEST(BitmapLoading, ImagesAboveTheCapsAreRefusedAndLeaveTheBitmapAsItWas)
{
    DataFolder data;
    writePng(data.path() + "small.png", 3, 2);
    writePng(data.path() + "widest.png", CBitmap::kMaxSide, 1);
    writePng(data.path() + "wider.png", CBitmap::kMaxSide + 1, 1);
    writePngHeader(data.path() + "huge.png", 40000, 40000);
    writePngHeader(data.path() + "many.png", 8192, 8192);
    data.write("text.png", "not an image at all, but longer than a header");
    data.write("short.png", "\x89PNG");

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.loadFromPath((data.path() + "small.png").c_str()));
    for (const char* name : {"wider.png", "huge.png", "many.png", "text.png", "short.png", "absent.png"}) {
        EXPECT_FALSE(bitmap.loadFromPath((data.path() + name).c_str())) << name;
        EXPECT_EQ(bitmap.getWidth(), 3) << name;
        EXPECT_EQ(bitmap.getHeight(), 2) << name;
    }
    CBitmap widest;
    EXPECT_TRUE(widest.loadFromPath((data.path() + "widest.png").c_str()));
    EXPECT_EQ(widest.getWidth(), CBitmap::kMaxSide);
}

} // namespace
