// The EDIT class: single-line and multiline text with a limit, a selection and a modified
// flag. The user's text (from the backend, or WM_CHAR) is cut to the limit; text set by
// WM_SETTEXT is not (as on the platform). Every change of the text sends EN_UPDATE and
// EN_CHANGE to the parent, WM_SETTEXT included.
#include "platform/user/Backend.h"
#include "platform/user/Internal.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace plt::user {

namespace {

std::string applyCase(const Window& w, std::string text)
{
    if (w.style & ES_UPPERCASE)
        for (char& ch : text)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
    else if (w.style & ES_LOWERCASE)
        for (char& ch : text)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// Lines of a multiline edit are separated by "\r\n" (or "\n").
struct LineSpan {
    std::size_t start = 0;
    std::size_t length = 0;
};

std::vector<LineSpan> linesOf(const std::string& text)
{
    std::vector<LineSpan> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            std::size_t end = i;
            if (end > start && text[end - 1] == '\r')
                --end;
            lines.push_back({start, end - start});
            start = i + 1;
        }
    }
    return lines;
}

void setText(HWND hwnd, std::string text, bool cutToLimit, bool modified, bool post = false)
{
    Window* w = userState().window(hwnd);
    if (!w || !w->control)
        return;
    ControlState& c = *w->control;
    text = applyCase(*w, std::move(text));
    bool overflow = false;
    if (cutToLimit && text.size() > c.limit) {
        text.resize(c.limit);
        overflow = true;
    }
    const bool same = text == w->text;
    w->text = std::move(text);
    c.modified = modified ? true : (cutToLimit ? c.modified : false);
    c.selStart = c.selEnd = int(std::min<std::size_t>(w->text.size(), 0x7FFF));
    backend().controlChanged(hwnd);
    if (overflow)
        notifyParent(hwnd, EN_MAXTEXT, post);
    if (!same || !cutToLimit) {
        notifyParent(hwnd, EN_UPDATE, post);
        notifyParent(hwnd, EN_CHANGE, post);
    }
}

} // namespace

void editTextChanged(HWND edit, std::string text)
{
    setText(edit, std::move(text), true, true, true);
}

LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = userState().window(hwnd);
    if (!w || !w->control || w->control->kind != ControlKind::Edit)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ControlState& c = *w->control;
    const bool multiline = (w->style & ES_MULTILINE) != 0;
    switch (message) {
    case WM_SETTEXT: {
        const char* text = LParamPointer<const char>(lParam);
        setText(hwnd, text ? text : "", false, false);
        return TRUE;
    }
    case EM_LIMITTEXT:
        c.limit = wParam == 0 ? kEditDefaultLimit : wParam;
        backend().controlChanged(hwnd);
        return 0;
    case EM_LINELENGTH: {
        if (!multiline)
            return LRESULT(w->text.size());
        const int at = static_cast<std::int16_t>(wParam);
        for (const LineSpan& line : linesOf(w->text))
            if (at >= 0 && std::size_t(at) >= line.start && std::size_t(at) <= line.start + line.length)
                return LRESULT(line.length);
        return 0;
    }
    case EM_GETLINECOUNT:
        return multiline ? LRESULT(linesOf(w->text).size()) : 1;
    case EM_LINEINDEX: {
        const auto lines = linesOf(w->text);
        const int line = static_cast<std::int16_t>(wParam);
        if (line < 0)
            return 0;
        return std::size_t(line) < lines.size() ? LRESULT(lines[std::size_t(line)].start) : -1;
    }
    case EM_GETLINE: {
        // The buffer's first word holds its size; the line is copied without a NUL.
        char* out = LParamPointer<char>(lParam);
        if (!out)
            return 0;
        WORD size = 0;
        std::memcpy(&size, out, sizeof size);
        const auto lines = linesOf(w->text);
        const std::size_t line = multiline ? wParam : 0;
        if (line >= lines.size())
            return 0;
        const std::size_t n = std::min<std::size_t>(lines[line].length, size);
        std::memcpy(out, w->text.data() + lines[line].start, n);
        return LRESULT(n);
    }
    case EM_GETSEL:
        return LRESULT(MAKELONG(WORD(c.selStart), WORD(c.selEnd)));
    case EM_SETSEL: {
        const int length = int(std::min<std::size_t>(w->text.size(), 0x7FFF));
        int start = static_cast<std::int16_t>(LOWORD(DWORD(lParam)));
        int end = static_cast<std::int16_t>(HIWORD(DWORD(lParam)));
        if (start < 0 || start > length)
            start = length;
        if (end < 0 || end > length)
            end = length;
        c.selStart = std::min(start, end);
        c.selEnd = std::max(start, end);
        backend().controlChanged(hwnd);
        return 0;
    }
    case EM_REPLACESEL: {
        const char* text = LParamPointer<const char>(lParam);
        std::string next = w->text;
        const std::size_t a = std::min<std::size_t>(std::size_t(c.selStart), next.size());
        const std::size_t b = std::min<std::size_t>(std::size_t(c.selEnd), next.size());
        next.replace(a, b - a, text ? text : "");
        setText(hwnd, std::move(next), true, true);
        return 0;
    }
    case EM_GETMODIFY:
        return c.modified ? 1 : 0;
    case EM_SETMODIFY:
        c.modified = wParam != 0;
        return 0;
    case EM_CANUNDO:
    case EM_UNDO:
        return 0;
    case EM_SETREADONLY:
        if (wParam)
            w->style |= ES_READONLY;
        else
            w->style &= ~ES_READONLY;
        backend().controlChanged(hwnd);
        return TRUE;
    case WM_CHAR: {
        if (w->style & ES_READONLY)
            return 0;
        const unsigned char ch = static_cast<unsigned char>(wParam);
        std::string next = w->text;
        if (ch == VK_BACK) {
            if (next.empty())
                return 0;
            next.pop_back();
        } else if (ch >= 0x20 || (multiline && ch == '\r')) {
            if (next.size() >= c.limit) {
                notifyParent(hwnd, EN_MAXTEXT);
                return 0;
            }
            next += ch == '\r' ? std::string("\r\n") : std::string(1, char(ch));
        } else {
            return 0;
        }
        setText(hwnd, std::move(next), true, true);
        return 0;
    }
    case WM_SETFOCUS:
        notifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS | (multiline ? DLGC_WANTALLKEYS : 0);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace plt::user
