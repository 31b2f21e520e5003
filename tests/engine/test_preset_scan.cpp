// The scan of the presets folder at start-up.
#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "EngineFixture.h"
#include "Platform.h"
#include "PresetPathTable.h"

namespace {

// Creates each directory of the path by calling mkdir at every slash, so "/a/b/" is made as "/",
// "/a/" and "/a/b/". Levels that already exist make mkdir fail, which is ignored. The last level
// is made only when the path ends in a slash, which callers also need because they append file
// names directly.
std::string presetsFolder()
{
    const std::string folder = Platform::getPresetsDirectory();
    std::string partial;
    for (char c : folder) {
        partial += c;
        if (c == '/')
            mkdir(partial.c_str(), 0755);
    }
    return folder;
}

// Removes the direct entries but keeps the folder itself. A folder that can't be opened is left
// alone.
void emptyFolder(const std::string& folder)
{
    if (DIR* d = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            // unlink refuses a directory, so rmdir then takes an empty one, such as the d.xml
            // directory made below.
            std::string path = folder + name;
            if (unlink(path.c_str()) != 0)
                rmdir(path.c_str());
        }
        closedir(d);
    }
}

void touch(const std::string& path)
{
    std::ofstream(path) << "<SETTINGS/>";
}

} // namespace

using PresetScan = EngineTest;

TEST_F(PresetScan, TakesRegularXmlFilesInListingOrder)
{
    const std::string folder = presetsFolder();
    emptyFolder(folder);
    touch(folder + "A.XML");
    touch(folder + "b.xml");
    touch(folder + "c.txt");
    touch(folder + "noextension");
    touch(folder + "tricky.xml.bak");
    // A directory with a matching name: the expected count of 2 holds only if the entry type is
    // checked too.
    mkdir((folder + "d.xml").c_str(), 0755);

    RecordingEditor ed;
    plug->setEditorHooks(&ed);
    CPlectrane::load_default_xml(plug.get());
    // The recorder is a local, so it is detached before the ASSERT lines, which leave the test on
    // failure.
    plug->setEditorHooks(nullptr);
    ASSERT_EQ(ed.parserCalls, 1);
    ASSERT_EQ(ed.parserCount, 2);
    std::vector<std::string> got = ed.presetPaths;
    // readdir promises no order, so the paths are sorted before they are compared by index.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got[0], folder + "A.XML");
    EXPECT_EQ(got[1], folder + "b.xml");
    emptyFolder(folder);
}

TEST_F(PresetScan, AtMost512Files)
{
    const std::string folder = presetsFolder();
    emptyFolder(folder);
    // One file more than the limit.
    for (int i = 0; i < 513; i++)
        touch(folder + "p" + std::to_string(i) + ".xml");
    RecordingEditor ed;
    plug->setEditorHooks(&ed);
    CPlectrane::load_default_xml(plug.get());
    plug->setEditorHooks(nullptr);
    EXPECT_EQ(ed.parserCount, 512);
    emptyFolder(folder);
}

TEST_F(PresetScan, MissingFolderIsReportedAndEmptyFolderStillCallsTheReader)
{
    const std::string folder = presetsFolder();
    emptyFolder(folder);
    RecordingEditor ed;
    plug->setEditorHooks(&ed);
    CPlectrane::load_default_xml(plug.get());
    EXPECT_EQ(ed.parserCalls, 1);
    EXPECT_EQ(ed.parserCount, 0);

    // rmdir needs an empty folder. The hooks stay attached, so an unchanged parserCalls shows that
    // the second scan never reached the reader.
    rmdir(folder.c_str());
    MessageRecorder messages;
    CPlectrane::load_default_xml(plug.get());
    plug->setEditorHooks(nullptr);
    EXPECT_EQ(ed.parserCalls, 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].first, "No Presets folder!");
    EXPECT_EQ(messages.messages[0].second, "Hu!");
    presetsFolder();
}

TEST(PresetPathTable, PathsThatDoNotFitAreSkippedNotCut)
{
    static PresetPathTable table;
    table.clear();
    // With its terminating zero this path fills a slot exactly; one more character would not fit.
    const std::string fits(PresetPathTable::kSlotBytes - 1, 'a');
    const std::string tooLong(PresetPathTable::kSlotBytes, 'a');
    EXPECT_TRUE(table.add(fits.c_str()));
    EXPECT_FALSE(table.add(tooLong.c_str()));
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(std::string(table.paths()[0]), fits);
}
