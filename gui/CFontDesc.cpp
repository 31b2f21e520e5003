#include "CFontDesc.h"

CFontDesc::CFontDesc(const char* name, const CCoord& size, const long style)
    : name(name ? name : "Arial"), size(size), style(style)
{
}

namespace {
// Static storage: their reference count never reaches zero, so a view that
// remembers and forgets them never deletes them.
CFontDesc g_systemFont("Arial", 12);
CFontDesc g_normalFontVeryBig("Arial", 18);
CFontDesc g_normalFontBig("Arial", 14);
CFontDesc g_normalFont("Arial", 12);
CFontDesc g_normalFontSmall("Arial", 11);
CFontDesc g_normalFontSmaller("Arial", 10);
CFontDesc g_normalFontVerySmall("Arial", 9);
CFontDesc g_symbolFont("Symbol", 12);
} // namespace

CFontRef kSystemFont = &g_systemFont;
CFontRef kNormalFontVeryBig = &g_normalFontVeryBig;
CFontRef kNormalFontBig = &g_normalFontBig;
CFontRef kNormalFont = &g_normalFont;
CFontRef kNormalFontSmall = &g_normalFontSmall;
CFontRef kNormalFontSmaller = &g_normalFontSmaller;
CFontRef kNormalFontVerySmall = &g_normalFontVerySmall;
CFontRef kSymbolFont = &g_symbolFont;

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its font caches for the life of the process; the leak
// checker of sanitizer builds is told not to report them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
