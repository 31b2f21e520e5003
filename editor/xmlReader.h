// A small non-validating XML reader: elements, attributes in double quotes
// and plain text, nothing else (no declarations, comments, processing
// instructions, CDATA or character references). Nothing is decoded. Reading
// stops at the end of the root element, so preset files can carry binary
// data after their XML text.
#pragma once

#include <cstddef>

struct xmltag_attr {
    char* name;         // as written
    char* value;        // the characters between the quotes; null when empty
    xmltag_attr* next;  // next attribute in file order
};

struct xmltag_tag {
    xmltag_attr* attributes;  // in file order; null when none
    xmltag_tag* next;         // next sibling
    xmltag_tag* children;     // first child; the others follow through next
    char* name;               // as written
    char* text;               // the last text run of the content, or null
};

// Reads a whole file into a tree. Null when the file cannot be read (missing,
// not a regular file, larger than kMaxXmlFileSize) or its text is not
// accepted. The caller releases the tree with freeTag.
xmltag_tag* readXML(const char* path);

// The same for bytes in memory: they are read as readXML reads a file, up to
// the first zero byte. Null when size exceeds kMaxXmlFileSize. *rootEnd,
// when given, receives the index just after the root element's end.
xmltag_tag* readXMLMemory(const void* data, size_t size, size_t* rootEnd = nullptr);

// Releases tag, its subtree and every sibling that follows it. Null is fine.
void freeTag(xmltag_tag* tag);

// The whole file in one heap buffer (released with free) followed by a zero
// byte, or null when it cannot be read. *size, when given, gets the number of
// bytes read.
char* readxml(const char* path, size_t* size = nullptr);

// Files larger than this are not read.
constexpr size_t kMaxXmlFileSize = 64u * 1024 * 1024;
// Elements nested deeper than this reject the file.
constexpr int kMaxXmlDepth = 1000;
// Longest name a closing tag may have.
constexpr int kMaxXmlClosingName = 255;
