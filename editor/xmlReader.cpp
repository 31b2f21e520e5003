#include "xmlReader.h"

#include "Ascii.h"
#include "RegularFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// -1 when the character at pos is the terminating zero; otherwise the index
// of the first character at or after pos that is not white space.
int skip_spaces(int pos, const char* text)
{
    if (text[pos] == 0)
        return -1;
    while (isSpace(text[pos]))
        ++pos;
    return pos;
}

char* copyRun(const char* text, int from, int to)
{
    size_t n = static_cast<size_t>(to - from);
    char* s = static_cast<char*>(std::malloc(n + 1));
    if (s) {
        std::memcpy(s, text + from, n);
        s[n] = 0;
    }
    return s;
}

int nameEnd(const char* text, int pos)
{
    while (isNameChar(text[pos]))
        ++pos;
    return pos;
}

void freeAttributes(xmltag_attr* a)
{
    while (a) {
        xmltag_attr* next = a->next;
        std::free(a->name);
        std::free(a->value);
        std::free(a);
        a = next;
    }
}

// Reads the attributes of the element at pos (just after its name) and
// returns the index of the first character after them, or -1.
int parseAttributes(const char* text, int pos, xmltag_tag* tag)
{
    xmltag_attr** tail = &tag->attributes;
    pos = skip_spaces(pos, text);
    while (pos >= 0 && (isAsciiLetter(text[pos]) || text[pos] == '_')) {
        int nameStart = pos;
        pos = nameEnd(text, pos);
        int nameStop = pos;
        pos = skip_spaces(pos, text);
        if (pos < 0)
            return -1;
        if (text[pos] != '=')
            continue;  // no value: the attribute is dropped
        pos = skip_spaces(pos + 1, text);
        if (pos < 0 || text[pos] != '"')
            return -1;
        int valueStart = ++pos;
        const char* quote = std::strchr(text + valueStart, '"');
        if (!quote)
            return -1;
        int valueStop = static_cast<int>(quote - text);

        xmltag_attr* a = static_cast<xmltag_attr*>(std::calloc(1, sizeof(xmltag_attr)));
        if (!a)
            return -1;
        *tail = a;
        tail = &a->next;
        a->name = copyRun(text, nameStart, nameStop);
        if (!a->name)
            return -1;
        if (valueStop > valueStart) {
            a->value = copyRun(text, valueStart, valueStop);
            if (!a->value)
                return -1;
        }
        pos = skip_spaces(valueStop + 1, text);
    }
    return pos;
}

// Reads one element starting at pos (after optional white space) and returns
// the index after it, or -1. The element goes to *out as soon as it exists,
// so that the caller can release a partly built one.
int parseTag(const char* text, int pos, xmltag_tag** out, int depth)
{
    *out = nullptr;
    if (depth > kMaxXmlDepth)
        return -1;
    pos = skip_spaces(pos, text);
    if (pos < 0 || text[pos] != '<' || !isAsciiLetter(text[pos + 1]))
        return -1;
    ++pos;
    int nameStart = pos;
    pos = nameEnd(text, pos);

    xmltag_tag* tag = static_cast<xmltag_tag*>(std::calloc(1, sizeof(xmltag_tag)));
    if (!tag)
        return -1;
    *out = tag;
    tag->name = copyRun(text, nameStart, pos);
    if (!tag->name)
        return -1;
    int nameLength = pos - nameStart;

    pos = parseAttributes(text, pos, tag);
    if (pos < 0 || text[pos] == 0)
        return -1;
    if (text[pos] == '/') {
        pos = skip_spaces(pos + 1, text);
        if (pos < 0 || text[pos] != '>')
            return -1;
        return pos + 1;
    }
    if (text[pos] != '>')
        return pos;  // ends here, without content
    ++pos;

    xmltag_tag** tail = &tag->children;
    for (;;) {
        pos = skip_spaces(pos, text);
        if (pos < 0)
            return -1;
        if (text[pos] != '<') {
            if (text[pos] == 0)
                return -1;
            const char* lt = std::strchr(text + pos, '<');
            int stop = lt ? static_cast<int>(lt - text) : pos + static_cast<int>(std::strlen(text + pos));
            char* run = copyRun(text, pos, stop);
            if (!run)
                return -1;
            std::free(tag->text);
            tag->text = run;  // only the last run is kept
            pos = stop;
            continue;
        }
        if (text[pos + 1] == '/')
            break;
        xmltag_tag* child = nullptr;
        pos = parseTag(text, pos, &child, depth + 1);
        if (child) {
            *tail = child;
            tail = &child->next;
        }
        if (pos < 0)
            return -1;
    }

    // The closing tag, compared without regard to case.
    pos = skip_spaces(pos + 2, text);
    if (pos < 0)
        return -1;
    int closeStart = pos;
    pos = nameEnd(text, pos);
    int closeLength = pos - closeStart;
    if (closeLength > kMaxXmlClosingName || closeLength != nameLength)
        return -1;
    for (int i = 0; i < closeLength; ++i)
        if (asciiLower(text[closeStart + i]) != asciiLower(tag->name[i]))
            return -1;
    pos = skip_spaces(pos, text);
    if (pos < 0 || text[pos] != '>')
        return -1;
    return pos + 1;
}

xmltag_tag* parseText(const char* text, size_t* rootEnd = nullptr)
{
    xmltag_tag* root = nullptr;
    int end = parseTag(text, 0, &root, 1);
    if (end < 0) {
        freeTag(root);
        return nullptr;
    }
    if (rootEnd)
        *rootEnd = static_cast<size_t>(end);
    return root;
}

}  // namespace

char* readxml(const char* path, size_t* size)
{
    if (size)
        *size = 0;
    if (!path)
        return nullptr;
    FILE* f = openRegularFileStream(path);
    if (!f)
        return nullptr;
    struct stat st;
    if (fstat(fileno(f), &st) != 0) {
        std::fclose(f);
        return nullptr;
    }
    char* buffer = nullptr;
    if (st.st_size >= 0 && static_cast<unsigned long long>(st.st_size) <= kMaxXmlFileSize) {
        size_t want = static_cast<size_t>(st.st_size);
        buffer = static_cast<char*>(std::malloc(want + 1));
        if (buffer) {
            // A file that shrank since fstat gives the bytes actually read;
            // one that grew is read up to its size at fstat.
            size_t got = std::fread(buffer, 1, want, f);
            if (std::ferror(f)) {
                std::free(buffer);
                buffer = nullptr;
            } else {
                buffer[got] = 0;
                if (size)
                    *size = got;
            }
        }
    }
    std::fclose(f);
    return buffer;
}

xmltag_tag* readXML(const char* path)
{
    char* text = readxml(path);
    if (!text)
        return nullptr;
    xmltag_tag* root = parseText(text);
    std::free(text);
    return root;
}

xmltag_tag* readXMLMemory(const void* data, size_t size, size_t* rootEnd)
{
    if (size > kMaxXmlFileSize || (!data && size))
        return nullptr;
    char* text = static_cast<char*>(std::malloc(size + 1));
    if (!text)
        return nullptr;
    if (size)
        std::memcpy(text, data, size);
    text[size] = 0;
    xmltag_tag* root = parseText(text, rootEnd);
    std::free(text);
    return root;
}

void freeTag(xmltag_tag* tag)
{
    // Iterative: each element's children are spliced in front of its
    // following siblings, so neither deep trees nor long sibling lists
    // recurse, and every element is visited once.
    while (tag) {
        if (tag->children) {
            xmltag_tag* last = tag->children;
            while (last->next)
                last = last->next;
            last->next = tag->next;
            tag->next = tag->children;
            tag->children = nullptr;
        }
        xmltag_tag* next = tag->next;
        freeAttributes(tag->attributes);
        std::free(tag->text);
        std::free(tag->name);
        std::free(tag);
        tag = next;
    }
}
