/*
 * Finds where to click for the setup menu by matching the editor's size against the skins on disk.
 * menuPoint walks the data folder, reads each entry's skin.xml with readAll, has pngSize measure
 * the background picture it names and, on a match, asks element for the wizard menu's rectangle.
 * The click point is arithmetic on that rectangle. Nothing is kept between calls, so the skins are
 * read anew each time.
 */
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "SetupMenu.h"

namespace SetupMenu {
namespace {
// A file that cannot be opened gives an empty string, just as an empty file does; the callers
// treat both as nothing to use.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A PNG file's size, from its header.
bool pngSize(const std::string& path, int32_t* w, int32_t* h)
{
    const std::string head = readAll(path).substr(0, 24);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0)
        return false;
    // PNG stores its numbers with the high byte first: the bytes 00 00 03 20 give 3 * 256 + 32 =
    // 800.
    auto be = [&](int at) {
        return (int32_t)((unsigned char)head[at] << 24 | (unsigned char)head[at + 1] << 16
                         | (unsigned char)head[at + 2] << 8 | (unsigned char)head[at + 3]);
    };
    *w = be(16);
    *h = be(20);
    return true;
}

// The attributes of the first element of a kind in a skin file, numbers
// named by the skin's constants resolved.
std::map<std::string, int32_t> element(const std::string& xml, const std::string& kind)
{
    std::map<std::string, int32_t> constants, out;
    std::smatch m;
    if (std::regex_search(xml, m, std::regex("<CONSTANTS>([^<]*)</CONSTANTS>"))) {
        const std::string list = m[1];
        const std::regex item("(\\w+)=(\\d+)");
        for (std::sregex_iterator i(list.begin(), list.end(), item), end; i != end; ++i)
            constants[(*i)[1]] = std::stoi((*i)[2]);
    }
    // The space after the kind keeps a longer element name with the same beginning from matching.
    // Without a match the map stays empty.
    if (!std::regex_search(xml, m, std::regex("<" + kind + " ([^>]*)>")))
        return out;
    const std::string attrs = m[1];
    const std::regex attribute("(\\w+)=\"([^\"]*)\"");
    for (std::sregex_iterator j(attrs.begin(), attrs.end(), attribute), e; j != e; ++j) {
        const std::string v = (*j)[2];
        // With the constant left=40, x="left" gives 40 and x="12" gives 12; a word that is no
        // constant becomes 0.
        out[(*j)[1]] = constants.count(v) ? constants[v] : atoi(v.c_str());
    }
    return out;
}
} // namespace

bool menuPoint(const std::string& dataFolder, int32_t width, int32_t height, int32_t* x, int32_t* y,
               std::string* error)
{
    DIR* dir = opendir(dataFolder.c_str());
    if (!dir) {
        *error = "no data folder " + dataFolder;
        return false;
    }
    bool found = false;
    while (struct dirent* e = readdir(dir)) {
        const std::string folder = dataFolder + "/" + e->d_name + "/";
        const std::string xml = readAll(folder + "skin.xml");
        std::smatch m;
        int32_t w = 0, h = 0;
        if (xml.empty() || !std::regex_search(xml, m, std::regex("<background filename=\"([^\"]+)\"")) ||
            !pngSize(folder + std::string(m[1]), &w, &h) || w != width || h != height)
            continue;
        std::map<std::string, int32_t> wizard = element(xml, "wizard");
        // operator[] yields 0 for an absent attribute, so this also passes over a skin without a
        // wizard element.
        if (wizard["w"] <= 0 || wizard["h"] <= 0)
            continue;
        // The editor lays the setup menu under the wizard's menu, as wide
        // and as high, a 116th of the window's height below it.
        *x = wizard["x"] + wizard["w"] / 2;
        *y = wizard["y"] + wizard["h"] + height / 116 + wizard["h"] / 2;
        found = true;
        break;
    }
    closedir(dir);
    if (!found)
        *error = "no skin in " + dataFolder + " has the editor's size with a wizard menu";
    return found;
}
} // namespace SetupMenu
