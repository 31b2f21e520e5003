#include "PresetFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "Ascii.h"
#include "KetCalc.h"
#include "ParamTable.h"
#include "xmlReader.h"

namespace PresetFile {

namespace {

// The few file operations that differ between the systems.
#if defined(_WIN32)
int openForReading(const char* path)
{
    return _open(path, _O_RDONLY | _O_BINARY);
}
// A new file beside path, made exclusively; its name goes to *name.
int createTemporary(const std::string& path, std::string* name, unsigned mode)
{
    for (int attempt = 0; attempt < 100; attempt++) {
        *name = path + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount() + attempt);
        int fd = _open(name->c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, (int)mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}
bool flushToDisk(int fd)
{
    return _commit(fd) == 0;
}
bool replaceFile(const char* from, const char* to)
{
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = EACCES;
    return false;
}
// The file a save replaces is the chosen path itself.
bool saveTarget(const char* path, std::string* target)
{
    *target = path;
    return true;
}
// False (errno set) for an existing file marked read-only; a new file is
// fine. The mode a new temporary file takes goes to *mode.
bool mayReplace(const std::string& target, unsigned* mode)
{
    *mode = _S_IREAD | _S_IWRITE;
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        errno = EACCES;
        return false;
    }
    return true;
}
#else
int openForReading(const char* path)
{
    // Non-blocking, so that a FIFO without a writer cannot hang the reader.
    return open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}
int createTemporary(const std::string& path, std::string* name, unsigned mode)
{
    *name = path + ".XXXXXX";
    int fd = mkstemp(&(*name)[0]);
    if (fd >= 0)
        fchmod(fd, (mode_t)mode);
    return fd;
}
bool flushToDisk(int fd)
{
    return fsync(fd) == 0;
}
bool replaceFile(const char* from, const char* to)
{
    return rename(from, to) == 0;
}
// The file a save replaces: the chosen path, or the file its chain of
// symbolic links ends in (which need not exist yet), so that a rename
// replaces the target and the link stays a link. False on a loop.
bool saveTarget(const char* path, std::string* target)
{
    *target = path;
    for (int hop = 0; hop < 40; hop++) {
        struct stat st;
        if (lstat(target->c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        char to[4096];
        const ssize_t n = readlink(target->c_str(), to, sizeof to - 1);
        if (n <= 0)
            return false;
        to[n] = 0;
        const size_t slash = target->rfind('/');
        *target = to[0] == '/' || slash == std::string::npos ? std::string(to) : target->substr(0, slash + 1) + to;
    }
    errno = ELOOP;
    return false;
}
// A rename needs only the folder's permission, so a file the user may not
// write is refused here (errno set): one without write access for this
// user, or with no write permission bit at all, which holds for root too.
// A new file is fine. The existing file's mode goes to *mode, for the file
// that replaces it.
bool mayReplace(const std::string& target, unsigned* mode)
{
    *mode = 0644;
    struct stat st;
    if (stat(target.c_str(), &st) != 0)
        return errno == ENOENT;
    if (S_ISREG(st.st_mode))
        *mode = (unsigned)(st.st_mode & 0777);
    if ((st.st_mode & 0222) == 0) {
        errno = EACCES;
        return false;
    }
    return access(target.c_str(), W_OK) == 0;
}
#endif

constexpr int32_t kIds = ParamIds::kHostCount;
constexpr size_t kProgramNameChars = 23; // what the program-name calls keep

float heldToUnit(double v)
{
    // Phrased as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(v > 0.0))
        return 0.f;
    return v < 1.0 ? (float)v : 1.f;
}

// "%f" of the value, with a dot whatever the process's locale.
void appendValue(std::string& out, float value)
{
    char text[64];
    // to_chars adds no terminator, so the text ends at result.ptr; 0.5 gives the eight characters
    // 0.500000.
    auto result = std::to_chars(text, text + sizeof(text), (double)heldToUnit(value), std::chars_format::fixed, 6);
    out.append(text, result.ptr);
}

// A name as it can stand between the quotes of the name attribute.
std::string quotable(const char* name)
{
    std::string s;
    // A double quote would end the attribute early. The unsigned cast keeps bytes from 0x80 up, as
    // in UTF-8 names, from counting as negative and turning into spaces.
    for (const char* c = name; *c; c++)
        s += *c == '"' ? '\'' : ((unsigned char)*c < 0x20 ? ' ' : *c);
    return s;
}

// A link as the writer stores it: a source the engine cannot take becomes
// none; min and max are held to 0..127.
MidiLink storable(const MidiLink& link)
{
    if (link.source < MidiLink::kVelocity || link.source > 127)
        return {MidiLink::kNone, 0, 127};
    // For example, a min of -5 is stored as 0 and a max of 200 as 127.
    auto held = [](int32_t v) { return v < 0 ? 0 : (v > 127 ? 127 : v); };
    return {link.source, held(link.min), held(link.max)};
}

// Shifting instead of copying memory fixes the byte order whatever the host's: 300 becomes 44, 1,
// 0, 0.
void putInt32(unsigned char* p, int32_t v)
{
    const uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; i++)
        p[i] = (unsigned char)(u >> (8 * i));
}

int32_t getInt32(const unsigned char* p)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; i++)
        u |= (uint32_t)p[i] << (8 * i);
    return (int32_t)u;
}

void fail(Content& c, Error error, std::string text, std::string caption)
{
    c.error = error;
    c.messageText = std::move(text);
    c.messageCaption = std::move(caption);
}

const char* attribute(const xmltag_tag* tag, const char* name, bool* found)
{
    const char* value = nullptr;
    *found = false;
    // The loop does not stop at a match, so the last of several attributes with this name counts.
    // found tells an attribute without a value from one that is absent.
    for (const xmltag_attr* a = tag->attributes; a; a = a->next)
        if (sameNameIgnoringCase(a->name, name)) {
            *found = true;
            value = a->value;
        }
    return value;
}

// Reads the PRESET elements of the root into c; false on an error that
// ends the file.
bool readPresets(const xmltag_tag* root, Content& c)
{
    // One evaluator serves the whole file, so anything it remembers from an expression such as x =
    // 0.2 carries over to later values and later PRESET elements.
    KetCalc calc;
    for (const xmltag_tag* preset = root->children; preset; preset = preset->next) {
        if (!sameNameIgnoringCase(preset->name, "PRESET"))
            continue;
        bool found = false;
        const char* name = attribute(preset, "name", &found);
        if (!name || !*name) {
            fail(c, Error::NoName, "Missing suitable preset name", "File error");
            return false;
        }
        c.hasName = true;
        // Zeroing first guarantees the terminator, which strncpy leaves out when the name has 23
        // characters or more.
        memset(c.name, 0, sizeof(c.name));
        strncpy(c.name, name, kProgramNameChars);

        // Counts from 0 again in each PRESET: after one with 178 values, a second with three
        // replaces ids 0 to 2, and valueCount stays 178.
        int32_t j = 0;
        for (const xmltag_tag* set = preset->children; set; set = set->next) {
            if (!sameNameIgnoringCase(set->name, "SET"))
                continue;
            // Positions are counted per value attribute, not per SET, so a SET with two of them
            // fills two ids.
            for (const xmltag_attr* a = set->attributes; a; a = a->next) {
                if (!sameNameIgnoringCase(a->name, "value"))
                    continue;
                const char* text = a->value ? a->value : "";
                int pos = 0;
                double v = 0.0;
                if (!calc.evaluate(text, &pos, &v) || !std::isfinite(v)) {
                    fail(c, Error::BadValue, text, "Error evaluating setting value");
                    return false;
                }
                // Values past the last id are dropped, yet they have been evaluated, so a bad one
                // still ends the file with an error.
                if (j < kIds) {
                    c.values[j] = heldToUnit(v);
                    if (j >= c.valueCount)
                        c.valueCount = j + 1;
                }
                j++;
            }
        }
    }
    return true;
}

} // namespace

std::string xmlText(const ProgramRecord& values, const char* name)
{
    std::string out;
    out.reserve(10000);
    out += "<SETTINGS>";
    out += kLineEnd;
    out += "<PRESET name=\"" + quotable(name) + "\">";
    out += kLineEnd;
    // Ids must go out in ascending order without gaps, since readPresets assigns by position and
    // ignores the param key.
    for (int32_t id = 0; id < kIds; id++) {
        out += "<SET param=\"";
        out += paramKey(id);
        out += "\"   value=\"";
        appendValue(out, values.values[id]);
        out += "\" />";
        out += kLineEnd;
    }
    out += "</PRESET>";
    out += kLineEnd;
    out += "</SETTINGS>";
    out += kLineEnd;
    return out;
}

bool write(const char* path, const ProgramRecord& values, const char* name, const MidiLink* links,
           std::string* error)
{
    auto failed = [&](const char* what) {
        if (error)
            *error = std::string(what) + ": " + strerror(errno);
        return false;
    };
    std::string bytes = xmlText(values, name);
    unsigned char block[kLinkBlockBytes];
    for (int32_t id = 0; id < kIds; id++) {
        const MidiLink link = storable(links[id]);
        putInt32(block + 12 * id, link.source);
        putInt32(block + 12 * id + 4, link.min);
        putInt32(block + 12 * id + 8, link.max);
    }
    bytes.append((const char*)block, sizeof(block));

    std::string target, temporary;
    if (!saveTarget(path, &target))
        return failed("cannot follow its link");
    unsigned mode = 0;
    if (!mayReplace(target, &mode))
        return failed("may not be written");
    int fd = createTemporary(target, &temporary, mode);
    if (fd < 0)
        return failed("cannot create a file beside it");
    size_t done = 0;
    while (done < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + done, (unsigned)(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int e = errno;
            close(fd);
            unlink(temporary.c_str());
            errno = e ? e : EIO;
            return failed("cannot write");
        }
        done += (size_t)n;
    }
    if (!flushToDisk(fd) || close(fd) != 0) {
        const int e = errno;
        unlink(temporary.c_str());
        errno = e;
        return failed("cannot write");
    }
    if (!replaceFile(temporary.c_str(), target.c_str())) {
        const int e = errno;
        unlink(temporary.c_str());
        errno = e;
        return failed("cannot replace it");
    }
    return true;
}

bool readLinkBlock(const unsigned char* data, size_t size, size_t rootEnd, MidiLink* links)
{
    if (size <= kLinkBlockThreshold || size < kLinkBlockBytes || size - kLinkBlockBytes < rootEnd)
        return false;
    const unsigned char* block = data + size - kLinkBlockBytes;
    // A record out of range is held to the ranges, as the writer stores
    // it; one stray record never costs the others.
    for (int32_t id = 0; id < kIds; id++)
        links[id] = storable({getInt32(block + 12 * id), getInt32(block + 12 * id + 4), getInt32(block + 12 * id + 8)});
    return true;
}

Content parse(const void* data, size_t size, const char* path)
{
    Content c;
    const char* shownPath = path ? path : "";
    size_t rootEnd = 0;
    xmltag_tag* root = readXMLMemory(data, size, &rootEnd);
    if (!root) {
        fail(c, Error::BadXml, "Error reading", shownPath);
        return c;
    }
    // Stays true for a wrong root element, whose error is then returned together with the links;
    // only a failure in readPresets skips them.
    bool ok = true;
    if (!sameNameIgnoringCase(root->name, "settings"))
        fail(c, Error::NoSettings, "Missing <settings> tag in wizard file", "File error");
    else
        ok = readPresets(root, c);
    // Nothing in c points into the tree: values and name were copied and the message is a string
    // of its own.
    freeTag(root);
    if (ok)
        c.hasLinks = readLinkBlock((const unsigned char*)data, size, rootEnd, c.links);
    return c;
}

Content read(const char* path)
{
    Content c;
    const char* shownPath = path ? path : "";
    // Anything but a regular file is refused before a byte is read.
    int fd = path ? openForReading(path) : -1;
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        (unsigned long long)st.st_size > kMaxFileBytes) {
        if (fd >= 0)
            close(fd);
        fail(c, Error::CannotOpen, shownPath, "File error");
        return c;
    }
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[(size_t)st.st_size + 1]);
    size_t got = 0;
    while (got < (size_t)st.st_size) {
        const auto n = ::read(fd, bytes.get() + got, (unsigned)((size_t)st.st_size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            fail(c, Error::CannotOpen, shownPath, "File error");
            return c;
        }
        if (n == 0)
            break; // the file shrank: what is there is read
        got += (size_t)n;
    }
    close(fd);
    return parse(bytes.get(), got, path);
}

bool nameFromPath(const char* path, char* name, size_t maxPath)
{
    const size_t length = strlen(path);
    if (length > maxPath)
        return false;
    // The last four characters are the extension; the name runs backwards
    // from just before it to a separator, for at most 24 characters.
    const long last = (long)length - 5;
    // For "/p/Pad.xml" the length is 10 and last is 5; first moves from 6 down to 3, where the
    // separator before it stops the loop, giving "Pad".
    long first = last + 1;
    while (first > 0 && last - first + 1 < 24) {
        const char c = path[first - 1];
        if (c == '/' || c == '\\' || c == ':')
            break;
        first--;
    }
    // A path of four characters or fewer never enters the loop and gives an empty name.
    size_t n = (size_t)(last - first + 1 > 0 ? last - first + 1 : 0);
    if (n > kProgramNameChars)
        n = kProgramNameChars;
    for (size_t i = 0; i < n; i++)
        name[i] = path[first + (long)i] == '"' ? '\'' : path[first + (long)i];
    name[n] = 0;
    return true;
}

} // namespace PresetFile
