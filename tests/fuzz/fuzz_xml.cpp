// libFuzzer target: the XML reader on any bytes, then the attribute values
// and texts through the evaluator, as the skin, wizard and preset readers
// use them. Checks the shape of every tree it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Ascii.h"
#include "KetCalc.h"
#include "truncSat.h"
#include "xmlReader.h"

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Element names begin with a letter, attribute names with a letter or "_".
void checkName(const char* name, bool underscoreFirst)
{
    check(name && (isAsciiLetter(name[0]) || (underscoreFirst && name[0] == '_')));
    for (const char* c = name; *c; ++c)
        check(isNameChar(*c));
}

volatile int32_t sink;

void evaluate(KetCalc& calc, const char* text)
{
    if (!text)
        return;
    double v = 0;
    int pos = 0;
    if (calc.evaluate(text, &pos, &v))
        sink = truncToInt(v) ^ truncToInt(v * 65536.0);
}

// Walks the tree without recursion: a pointer chain through each level.
void walk(const xmltag_tag* root, KetCalc& calc)
{
    const xmltag_tag* stack[kMaxXmlDepth + 1];
    int depth = 0;
    stack[0] = root;
    while (depth >= 0) {
        const xmltag_tag* t = stack[depth];
        if (!t) {
            if (--depth >= 0)
                stack[depth] = stack[depth]->next;
            continue;
        }
        check(depth < kMaxXmlDepth);
        checkName(t->name, false);
        for (const xmltag_attr* a = t->attributes; a; a = a->next) {
            checkName(a->name, true);
            check(!a->value || (a->value[0] && !std::strchr(a->value, '"')));
            evaluate(calc, a->value);
        }
        if (t->text) {
            char first = t->text[0];
            check(first && first != ' ' && first != '\t' && first != '\r' && first != '\n');
            check(!std::strchr(t->text, '<'));
            evaluate(calc, t->text);
        }
        stack[++depth] = t->children;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xmltag_tag* root = readXMLMemory(data, size);
    if (root) {
        check(!root->next);
        KetCalc calc;
        walk(root, calc);
        freeTag(root);
    }
    return 0;
}
