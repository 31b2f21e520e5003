// Property-list text in its XML form, as the POSIX body of the Mac services
// writes its dictionaries and the wrapper-configuration tool writes the
// bundle's Info.plist. Header only, so that the tool takes nothing else of
// the platform services.
#pragma once

#include <string>

// s as the text of a <key> or <string> element: "&", "<" and ">" become
// entities; quotes stand as they are in element text.
inline std::string plistEscaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// One entry of a dictionary of strings, one tab deep, with its line ends.
inline std::string plistStringEntry(const std::string& key, const std::string& value)
{
    return "\t<key>" + plistEscaped(key) + "</key>\n\t<string>" + plistEscaped(value) + "</string>\n";
}
