/*
 * Keeps two buffers: the committed text and editText, a working copy that exists for one edit.
 * takeFocus copies the first into the second, onKeyDown changes only the working copy, and
 * endEditing copies it back unless the edit was cancelled. Return, Escape, loss of focus and the
 * system field all finish through endEditing, which tells the listener; removal from the frame
 * bypasses it and tells nobody. While editing, the caret is a byte index from 0 to the length of
 * editText.
 */
#include "CTextEdit.h"
#include "CFrame.h"
#include "CPlatformFrame.h"

#include <cstring>

namespace {
// dst must hold 256 bytes. Null becomes an empty string, and longer input is cut at 255 bytes.
void copyText(char* dst, const char* src)
{
    const char* s = src ? src : "";
    const size_t n = strnlen(s, 255);
    std::memcpy(dst, s, n);
    dst[n] = 0;
}
} // namespace

CTextEdit::CTextEdit(const CRect& size, CControlListener* l, long tag, const char* txt, CBitmap* background,
                     const long style)
    : CParamDisplay(size, background, style)
{
    listener = l;
    this->tag = tag;
    copyText(text, txt);
    editText[0] = 0;
    setWantsFocus(true);
}

void CTextEdit::setText(const char* txt)
{
    char next[256];
    // Truncating before the comparison means an overlong string whose first 255 bytes match the
    // current text doesn't mark the view dirty.
    copyText(next, txt);
    if (std::strcmp(next, text) != 0) {
        std::memcpy(text, next, sizeof text);
        setDirty();
    }
}

void CTextEdit::getText(char* txt) const
{
    if (txt)
        copyText(txt, text);
}

void CTextEdit::draw(CDrawContext* context)
{
    const char* shown = editing ? editText : text;
    drawText(context, shown);
    if (editing) {
        // drawText left the field's font in the context.
        context->setFont(fontID, 0, fontID->getStyle() | txtFace);
        const CCoord full = context->getStringWidth(shown);
        char head[256];
        std::memcpy(head, editText, (size_t)caret);
        head[caret] = 0;
        const CCoord before = context->getStringWidth(head);
        CCoord x = size.left + 2;
        // The caret starts from where the aligned text begins, inside a margin of 2 on each side.
        // Centred, with left 10, width 100 and text 40 wide: 12 + (96 - 40) / 2 = 40, then the
        // width of the text before the caret is added.
        if (horiTxtAlign == kCenterText)
            x = size.left + 2 + (size.width() - 4 - full) / 2;
        else if (horiTxtAlign == kRightText)
            x = size.right - 2 - full;
        x += before;
        context->setFrameColor(fontColor);
        context->moveTo(CPoint(x, size.top + 2));
        context->lineTo(CPoint(x, size.bottom - 2));
    }
    setDirty(false);
}

CMouseEventResult CTextEdit::onMouseDown(CPoint&, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    if (!editing)
        takeFocus();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus()
{
    if (editing)
        return;
    editing = true;
    bWasReturnPressed = false;
    std::memcpy(editText, text, sizeof text);
    caret = (long)std::strlen(editText);
    if (pParentFrame)
        pParentFrame->setFocusView(this);
    CPlatformFrame* platform = pParentFrame ? pParentFrame->getPlatformFrame() : nullptr;
    systemField = platform && platform->openTextField(this);
    invalid();
}

// The system field, if one is open, gives its text and closes.
void CTextEdit::closeSystemField()
{
    if (!systemField)
        return;
    systemField = false;
    if (CPlatformFrame* platform = pParentFrame ? pParentFrame->getPlatformFrame() : nullptr)
        platform->closeTextField(this, editText);
}

bool CTextEdit::removed(CView* parent)
{
    // Taken out of its frame while edited: the system field closes with it,
    // and the text stays as it was.
    closeSystemField();
    editing = false;
    return CParamDisplay::removed(parent);
}

void CTextEdit::looseFocus() { endEditing(true, false); }

void CTextEdit::endEditing(bool keepTyped, bool returnPressed)
{
    if (!editing)
        return;
    closeSystemField();
    // Cleared before the focus is given up: a looseFocus arriving from setFocusView then returns
    // at the guard above, instead of committing cancelled text, resetting the Return state and
    // telling the listener twice.
    editing = false;
    if (keepTyped)
        std::memcpy(text, editText, sizeof text);
    bWasReturnPressed = returnPressed;
    if (pParentFrame && pParentFrame->getFocusView() == this)
        pParentFrame->setFocusView(nullptr);
    setDirty();
    invalid();
    if (listener)
        listener->valueChanged(this);
}

long CTextEdit::onKeyDown(VstKeyCode& key)
{
    if (!editing)
        return -1;
    const long len = (long)std::strlen(editText);
    switch (key.virt) {
    case VKEY_RETURN:
    case VKEY_ENTER:
        endEditing(true, true);
        return 1;
    case VKEY_ESCAPE:
        endEditing(false, false);
        return 1;
    case VKEY_BACK:
        if (caret > 0) {
            // The count includes the terminating zero. With "abcd" and caret 2, three bytes ("cd"
            // and the zero) move to index 1, giving "acd".
            std::memmove(editText + caret - 1, editText + caret, (size_t)(len - caret + 1));
            --caret;
        }
        break;
    case VKEY_DELETE:
        if (caret < len)
            std::memmove(editText + caret, editText + caret + 1, (size_t)(len - caret));
        break;
    case VKEY_LEFT:
        if (caret > 0)
            --caret;
        break;
    case VKEY_RIGHT:
        if (caret < len)
            ++caret;
        break;
    case VKEY_HOME:
        caret = 0;
        break;
    case VKEY_END:
        caret = len;
        break;
    default:
        if (key.virt == VKEY_SPACE && key.character == 0)
            key.character = ' ';
        // Only printable ASCII is inserted, and the length limit leaves room for the zero. Other
        // keys, and characters typed into a full field, are still reported as used; only an event
        // with neither character nor virtual key returns -1.
        if (key.character >= 32 && key.character < 127 && len < 255) {
            std::memmove(editText + caret + 1, editText + caret, (size_t)(len - caret + 1));
            editText[caret++] = (char)key.character;
        } else if (key.character == 0 && key.virt == 0) {
            return -1;
        }
        break;
    }
    setDirty();
    return 1;
}
