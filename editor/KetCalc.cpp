/*
 * Evaluates expressions by recursive precedence climbing over a position in the text. evaluate
 * looks ahead for a name followed by "=" and otherwise reads the text again from the start as a
 * plain expression. expr_eval reads one operand, then folds in operators from left to right,
 * calling itself for each right operand. Assignments and lookups share the constants array.
 * Position and result are written only on success, so a failed call leaves the caller's values as
 * they were.
 */
#include "KetCalc.h"

#include <cstring>

#include "Ascii.h"
#include "truncSat.h"

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool startsName(char c)
{
    return isAsciiLetter(c) || c == '_';
}

// A line break is not a blank, so it ends an expression.
int skipBlanks(const char* text, int pos)
{
    while (isBlank(text[pos]))
        ++pos;
    return pos;
}

// Reads the name at pos into buf (kMaxName + 1 bytes) and returns the index
// after it, or -1 when the name is longer than KetCalc::kMaxName.
int readName(const char* text, int pos, char* buf)
{
    int start = pos;
    while (isNameChar(text[pos]))
        ++pos;
    int n = pos - start;
    // Checked before the copy, because the callers' buffers hold just 62 characters and the
    // terminator.
    if (n > KetCalc::kMaxName)
        return -1;
    std::memcpy(buf, text + start, static_cast<size_t>(n));
    buf[n] = 0;
    return pos;
}

struct Operator {
    char symbol;
    int precedence;
};

// From the most tightly binding; equal precedences group from the left.
constexpr Operator kOperators[] = {
    {'*', 19}, {'/', 19}, {'+', 18}, {'-', 18}, {'|', 17}, {'&', 16}, {'$', 15},
};

// The precedence of the operator c, or -2 when c is none.
int precedenceOf(char c)
{
    for (const Operator& op : kOperators)
        if (op.symbol == c)
            return op.precedence;
    // Lies below kGroupPrecedence, so a character that is no operator ends even a group's loop.
    return -2;
}

// Equal to that of "*", so a minus takes only its operand: -2*3 is (-2)*3.
constexpr int kUnaryPrecedence = 19;
constexpr int kGroupPrecedence = -1;

double combine(char op, double a, double b)
{
    switch (op) {
    case '*':
        return a * b;
    case '/':
        return a / b;
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '|':
        return truncToInt(a) | truncToInt(b);
    case '&':
        return truncToInt(a) & truncToInt(b);
    default: {  // '$': shift left on 32 unsigned bits, read back as signed
        // The count wraps at 32: 1 $ 33 shifts by 1 and gives 2.
        uint32_t bits = static_cast<uint32_t>(truncToInt(a)) << (truncToInt(b) & 31);
        return static_cast<int32_t>(bits);
    }
    }
}

}  // namespace

uint8_t KetCalc::hash8(const char* name)
{
    unsigned h = 32;
    for (; *name; ++name) {
        unsigned bit6 = (h >> 6) & 1;
        // Setting bit 32 folds letter case, so "a" and "A" both hash to 33. find needs this, since
        // it skips records whose hash differs.
        h = (((h << 1) & 0xFF) | bit6) ^ (static_cast<unsigned char>(*name) | 32);
        h &= 0xFF;
    }
    return static_cast<uint8_t>(h);
}

int32_t KetCalc::find(const char* name) const
{
    uint8_t h = hash8(name);
    for (int32_t i = 0; i < constants.count(); ++i)
        if (constants[i].hash == h && sameNameIgnoringCase(constants[i].name, name))
            return i;
    return -1;
}

bool KetCalc::get_identifier_value(const char* name, double* value) const
{
    int32_t i = find(name);
    if (i < 0)
        return false;
    *value = constants[i].value;
    return true;
}

bool KetCalc::evaluate(const char* text, int* pos, double* result)
{
    int p = skipBlanks(text, *pos);
    if (startsName(text[p])) {
        char name[kMaxName + 1];
        p = readName(text, p, name);
        if (p < 0)
            return false;
        p = skipBlanks(text, p);
        if (text[p] == '=') {
            ++p;
            double value = 0;
            // The right side is evaluated before the constant is touched, so "A = A + 1" reads the
            // old A and a failure keeps it.
            if (!expr_eval(text, &p, &value, 0, 0))
                return false;
            int32_t i = find(name);
            if (i >= 0) {
                constants[i].value = value;
            } else {
                Constant record;
                std::memset(&record, 0, sizeof record);
                record.hash = hash8(name);
                std::memcpy(record.name, name, std::strlen(name) + 1);
                record.value = value;
                if (!constants.append(record))
                    return false;
            }
            *pos = p;
            *result = value;
            return true;
        }
    }
    return expr_eval(text, pos, result, 0, 0);
}

bool KetCalc::expr_eval(const char* text, int* pos, double* result, int minPrecedence)
{
    return expr_eval(text, pos, result, minPrecedence, 0);
}

bool KetCalc::expr_eval(const char* text, int* pos, double* result, int minPrecedence, int depth)
{
    double value = 0;
    int p = skipBlanks(text, *pos);
    char c = text[p];
    if (c == '-' || c == '(') {
        // Bounds the recursion, and so the stack, on input such as a long run of "(".
        if (depth >= kMaxDepth)
            return false;
        ++p;
        if (!expr_eval(text, &p, &value, c == '-' ? kUnaryPrecedence : kGroupPrecedence, depth + 1))
            return false;
        if (c == '-')
            value = -value;
    } else if (isAsciiDigit(c)) {
        // The digits accumulate as a whole number; each digit after the
        // point scales by a further 0.1.
        double whole = 0;
        // For 1.25, whole reaches 125 and scale 0.01. A number must start with a digit: ".5" is an
        // empty operand.
        double scale = 1;
        bool point = false;
        for (;; ++p) {
            if (isAsciiDigit(text[p])) {
                whole = whole * 10 + (text[p] - '0');
                if (point)
                    scale *= 0.1;
            } else if (text[p] == '.') {
                if (point)
                    return false;
                point = true;
            } else {
                break;
            }
        }
        value = whole * scale;
    } else if (startsName(c)) {
        char name[kMaxName + 1];
        p = readName(text, p, name);
        if (p < 0 || !get_identifier_value(name, &value))
            return false;
    }
    // Anything else is an empty operand: 0, nothing consumed.

    for (;;) {
        p = skipBlanks(text, p);
        char op = text[p];
        int precedence = precedenceOf(op);
        if (precedence <= minPrecedence)
            break;
        ++p;
        double right = 0;
        // The right operand stops at an operator of equal precedence, so 10-4-3 is (10-4)-3 = 3.
        // The depth need not grow here: each nested right operand requires a higher precedence,
        // and there are only five.
        if (!expr_eval(text, &p, &right, precedence, depth))
            return false;
        value = combine(op, value, right);
    }
    *pos = p;
    *result = value;
    return true;
}
