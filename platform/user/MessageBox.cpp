// Message boxes, the open-file dialog and the beep: what the backend shows modally.
#include "platform/user/Backend.h"
#include "platform/user/Internal.h"

#include <cstring>

using namespace plt::user;

// Returns 0 when the box is refused: off the GUI thread, for an owner that is no window, or for a
// button set above MB_RETRYCANCEL. A null caption becomes "Error".
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (!isGuiThread() || (owner != 0 && !userState().window(owner)) || (type & MB_TYPEMASK) > MB_RETRYCANCEL)
        return 0;
    const std::string body = (text && !IS_INTRESOURCE(text)) ? text : "";
    const std::string title = (caption && !IS_INTRESOURCE(caption)) ? caption : "Error";
    const int answer = backend().messageBox(owner, body, title, type);
    // An answer outside the button ids, such as 0 from a box closed without a choice, is reported
    // as IDCANCEL, so 0 keeps its meaning of "not shown".
    return answer >= IDOK && answer <= IDNO ? answer : IDCANCEL;
}

namespace {

// Pairs of NUL-terminated strings ended by an empty one; at most 64 KiB are read, so an
// unterminated list stops there instead of running through memory.
std::vector<std::pair<std::string, std::string>> parseFilters(const char* list)
{
    std::vector<std::pair<std::string, std::string>> filters;
    if (!list)
        return filters;
    constexpr std::size_t kLimit = 65536;
    std::size_t at = 0;
    // With "Text\0*.TXT\0\0" the description takes 4 characters and `at` moves to 5; the pattern
    // takes 5 and `at` moves to 11, where the empty string ends the list.
    while (at < kLimit && list[at] != '\0') {
        const std::size_t descLength = strnlen(list + at, kLimit - at);
        std::string description(list + at, descLength);
        at += descLength + 1;
        // A description without a pattern is dropped. The limit is tested before the byte is read,
        // so the read stays inside it.
        if (at >= kLimit || list[at] == '\0')
            break;
        const std::size_t patternLength = strnlen(list + at, kLimit - at);
        filters.emplace_back(std::move(description), std::string(list + at, patternLength));
        at += patternLength + 1;
    }
    return filters;
}

} // namespace

// The error code is cleared on entry, which lets a caller tell a cancelled dialog (FALSE with
// error 0) from a failed one. `lpstrFile` works both ways: it holds the suggested name going in
// and the chosen path coming out.
BOOL GetOpenFileName(OPENFILENAME* ofn)
{
    UserState& s = userState();
    s.commDlgError = 0;
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
        s.commDlgError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0 || (ofn->hwndOwner != 0 && !s.window(ofn->hwndOwner))) {
        s.commDlgError = CDERR_INITIALIZATION;
        return FALSE;
    }
    OpenFileRequest request;
    request.owner = ofn->hwndOwner;
    request.filters = parseFilters(ofn->lpstrFilter);
    // Filters are counted from 1; an index of 0 selects the first.
    request.filterIndex = int(ofn->nFilterIndex == 0 ? 1 : ofn->nFilterIndex);
    // The length is bounded by the buffer size, so a buffer without a NUL is read only to its end.
    request.initialFile.assign(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    if (ofn->lpstrInitialDir)
        request.initialDirectory = ofn->lpstrInitialDir;
    if (ofn->lpstrTitle)
        request.title = ofn->lpstrTitle;
    request.fileMustExist = (ofn->Flags & OFN_FILEMUSTEXIST) != 0;

    const std::optional<std::string> chosen = backend().openFileName(request);
    if (!chosen)
        return FALSE; // cancelled: no error
    // The NUL counts: an 11-character path needs 12 bytes, so with room for 8 the value 12 is
    // stored and the call fails. The stored size is capped at 0xFFFF because it has to fit a WORD.
    if (chosen->size() + 1 > ofn->nMaxFile) {
        // The platform leaves the size needed in the buffer's first two bytes.
        if (ofn->nMaxFile >= 2) {
            const WORD needed = WORD(std::min<std::size_t>(chosen->size() + 1, 0xFFFF));
            std::memcpy(ofn->lpstrFile, &needed, sizeof needed);
        }
        s.commDlgError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, chosen->c_str(), chosen->size() + 1);
    // Offsets count from the start of the path. "/docs/a.txt" gives a name offset of 6 and an
    // extension offset of 8. A dot inside a directory name does not count: "/v1.0/readme" has no
    // extension, so that offset is 12, the place of the closing NUL.
    const std::size_t slash = chosen->find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = chosen->find_last_of('.');
    ofn->nFileOffset = UINT(nameStart);
    ofn->nFileExtension = UINT(dot == std::string::npos || dot < nameStart ? chosen->size() : dot + 1);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        const std::string title = chosen->substr(nameStart);
        // The bare name is cut to fit with its NUL; a short title buffer does not fail the call.
        const std::size_t n = std::min<std::size_t>(title.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, title.data(), n);
        ofn->lpstrFileTitle[n] = '\0';
    }
    return TRUE;
}

// Reading the code does not clear it, so it can be asked for repeatedly.
DWORD CommDlgExtendedError()
{
    return userState().commDlgError;
}
