// Writes, or checks, the Audio Unit wrapper's configuration of the Mac
// bundle (resources/mac/):
//   Info.plist           the bundle's identity and the wrapper's SYConfig
//                        dictionary;
//   SYParameters.txt     one line per host parameter in host-index order:
//                        index, TAB, name, TAB, unit (from the parameter
//                        table);
//   SYFactoryPresets.txt one line per factory program in program order:
//                        program number, TAB, name (from the factory
//                        presets, as the plug-in's start-up fills its bank).
//
//   tessarine-mac-wrapper-config write|check OUT_DIR FACTORY_PRESETS_DIR
//
// "check" compares the files in OUT_DIR with what would be written and
// fails, naming each stale file, when they differ.
#include "ParamTable.h"
#include "PlistText.h"
#include "xmlReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kHostParameters = 178; // ids 0..177
constexpr int kPrograms = 512;
constexpr size_t kProgramNameChars = 23;

// The wrapper's four switches. Presets are single programs stored as the
// plug-in's chunk (not banks); hosts' presets are converted and rename the
// program; the plug-in has no inputs, so there is no mono set-up.
const struct {
    const char* key;
    bool value;
} kSwitches[] = {
    {"AutoConvertPresets", true},
    {"PresetIsFXB", false},
    {"UpdateNameOnLoad", true},
    {"CanDoMonoIO", false},
};

// A name on one line: tabs and line ends would split it.
std::string oneLine(const std::string& s)
{
    std::string out = s;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    }
    return out;
}

std::string infoPlist()
{
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    const auto entry = [&s](const char* key, const std::string& value) { s << plistStringEntry(key, value); };
    entry("CFBundleDevelopmentRegion", "English");
    entry("CFBundleExecutable", "Tessarine");
    entry("CFBundleIdentifier", TESSARINE_BUNDLE_IDENTIFIER);
    entry("CFBundleInfoDictionaryVersion", "6.0");
    entry("CFBundleName", "Tessarine");
    entry("CFBundlePackageType", "BNDL");
    entry("CFBundleShortVersionString", TESSARINE_VERSION);
    entry("CFBundleSignature", "????");
    entry("CFBundleVersion", TESSARINE_VERSION);
    s << "\t<key>SYConfig</key>\n\t<dict>\n";
    for (const auto& sw : kSwitches)
        s << "\t\t<key>" << sw.key << "</key>\n\t\t<" << (sw.value ? "true" : "false") << "/>\n";
    s << "\t</dict>\n</dict>\n</plist>\n";
    return s.str();
}

std::string parameters()
{
    std::ostringstream s;
    for (int id = 0; id < kHostParameters; ++id) {
        char name[64], unit[64];
        paramName(id, name, sizeof name);
        paramLabel(id, unit, sizeof unit);
        s << id << '\t' << oneLine(name) << '\t' << oneLine(unit) << '\n';
    }
    return s.str();
}

bool equalsNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return *a == *b;
}

bool hasXmlExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && equalsNoCase(name.c_str() + dot, ".xml");
}

// The name the preset reader gives the file's program: that of its last
// PRESET element, each taking the value of its last "name" attribute.
bool presetName(const std::string& path, std::string& name, std::string& error)
{
    xmltag_tag* root = readXML(path.c_str());
    if (!root || !root->name || !equalsNoCase(root->name, "settings")) {
        freeTag(root);
        error = path + ": not a preset file (no <settings> root)";
        return false;
    }
    bool found = false;
    for (xmltag_tag* preset = root->children; preset; preset = preset->next) {
        if (!preset->name || !equalsNoCase(preset->name, "preset"))
            continue;
        const char* value = nullptr;
        for (xmltag_attr* a = preset->attributes; a; a = a->next) {
            if (a->name && equalsNoCase(a->name, "name"))
                value = a->value;
        }
        if (!value || !*value) {
            freeTag(root);
            error = path + ": a preset without a name";
            return false;
        }
        name = value;
        found = true;
    }
    freeTag(root);
    if (!found)
        error = path + ": no preset in the file";
    return found;
}

// The factory programs as the plug-in's start-up makes them from the
// presets folder. The files are taken in name order, the order of the
// Mac's file system: with five files or more file k fills program k; with
// fewer, each file is applied to program 0 in turn.
bool factoryPresets(const std::string& folder, std::string& text, std::string& error)
{
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            struct stat st;
            if (hasXmlExtension(name) && stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                files.push_back(name);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    if (files.size() > kPrograms)
        files.resize(kPrograms);
    std::vector<std::string> names;
    for (const std::string& file : files) {
        std::string name;
        if (!presetName(folder + "/" + file, name, error))
            return false;
        names.push_back(name.substr(0, kProgramNameChars));
    }
    if (names.size() < 5 && !names.empty())
        names = {names.back()};
    std::ostringstream s;
    for (size_t k = 0; k < names.size(); ++k)
        s << k << '\t' << oneLine(names[k]) << '\n';
    text = s.str();
    return true;
}

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool write = argc == 4 && !strcmp(argv[1], "write");
    const bool check = argc == 4 && !strcmp(argv[1], "check");
    if (!write && !check) {
        fprintf(stderr, "usage: %s write|check OUT_DIR FACTORY_PRESETS_DIR\n", argv[0]);
        return 2;
    }
    const std::string out = argv[2];
    std::string presets, error;
    if (!factoryPresets(argv[3], presets, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const struct {
        const char* name;
        std::string text;
    } files[] = {{"Info.plist", infoPlist()}, {"SYParameters.txt", parameters()}, {"SYFactoryPresets.txt", presets}};

    int stale = 0;
    for (const auto& file : files) {
        const std::string path = out + "/" + file.name;
        if (write) {
            std::ofstream f(path, std::ios::binary | std::ios::trunc);
            f << file.text;
            if (!f.flush()) {
                fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        } else {
            std::string current;
            if (!readFile(path, current) || current != file.text) {
                fprintf(stderr, "%s does not match the parameter table and the factory presets\n", path.c_str());
                ++stale;
            }
        }
    }
    if (stale)
        fprintf(stderr, "regenerate with: cmake --build build --target mac_wrapper_config\n");
    return stale ? 1 : 0;
}
