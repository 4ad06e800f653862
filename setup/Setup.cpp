#include "setup/Setup.h"

#include "platform/kernel/DosServices.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/PathLookup.h"
#include "platform/user/User.h"
#include "resources/setup/SetupResources.h"
#include "setup/SetupDlg.h"
#include "setup/SetupInf.h"
#include "setup/SetupPM.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace setup {

std::string SZSRCDIR;
std::string SZDSTDIR;
HINSTANCE hSetupInstance = 0;

namespace {

using namespace resources;

// One read and one write of a file copy.
constexpr UINT CB_COPYBLOCK = 65535;

// What a copied file is called until all its bytes are there; a crash or a full disk never
// leaves a cut file under the real name.
constexpr const char* kPartialSuffix = ".setup-part";

constexpr UINT kMainBoxStyle = MB_TASKMODAL | MB_ICONINFORMATION;

// The window class METER.DLL registers, which the progress dialog's bar is made of.
constexpr const char* kMeterClass = "meter";

bool endsWithSeparator(const std::string& path)
{
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

// The directory followed by a separator unless it already ends with one.
std::string withSeparator(const std::string& dir)
{
    return endsWithSeparator(dir) ? dir : dir + "/";
}

void setMeter(HWND hDlg, UINT message, UINT value)
{
    SendDlgItemMessage(hDlg, IDC_METER, message, WPARAM(value), 0L);
}

// Lets the user's actions through while a long operation runs: the Cancel button (also by
// the Escape key) and the repainting of the windows.
void pumpMessages(HWND hDlg)
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            return;
        }
        if (IsDialogMessage(hDlg, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// The enabled Cancel button of the progress dialog is the flag for going on.
bool cancelled(HWND hDlg)
{
    return !IsWindowEnabled(GetDlgItem(hDlg, IDCANCEL));
}

// True when a path taken from the information file stays inside the directory it is joined
// to: not absolute, no drive, no ".." component.
bool staysInside(const std::string& relative)
{
    if (!relative.empty() && (relative.front() == '/' || relative.front() == '\\'))
        return false;
    if (relative.size() >= 2 && relative[1] == ':')
        return false;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t end = relative.find_first_of("/\\", start);
        const std::string component = relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (component == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

// The real place of a path once every symbolic link on the way is followed (the part that
// does not exist yet is taken as written), or nullopt.
std::optional<fs::path> realPlace(const std::string& path)
{
    const fs::path resolved = plt::kernel::resolveForCreate(path).value_or(plt::kernel::toPosixSeparators(path));
    std::error_code error;
    fs::path real = fs::weakly_canonical(fs::absolute(resolved, error), error);
    if (error)
        return std::nullopt;
    return real;
}

// True when `path` really lies in the destination directory (or is it): a symbolic link in
// the destination tree that points elsewhere does not count.
bool insideDestination(const std::string& path)
{
    const std::optional<fs::path> root = realPlace(SZDSTDIR);
    const std::optional<fs::path> place = realPlace(path);
    if (!root || !place)
        return false;
    auto r = root->begin();
    auto p = place->begin();
    for (; r != root->end(); ++r, ++p) {
        if (r->empty() && std::next(r) == root->end())
            break; // the trailing separator of a root given with one
        if (p == place->end() || *r != *p)
            return false;
    }
    return true;
}

// The first entry of the information file that would place a directory or a file outside
// the destination, or nullopt when every entry stays inside.
std::optional<std::string> entryLeavingDestination()
{
    const LONG nDirs = SETUPINFOSYS(SI_NDIRS, 0, nullptr);
    std::string text;
    for (int i = 0; i < nDirs; ++i) {
        SETUPINFOSYS(SI_DIRPATH, i, &text);
        if (!staysInside(text))
            return text;
    }
    const LONG nFiles = SETUPINFOSYS(SI_NFILES, 0, nullptr);
    for (int i = 0; i < nFiles; ++i) {
        SETUPINFOSYS(SI_FILENAME, i, &text);
        if (!staysInside(text))
            return text;
    }
    return std::nullopt;
}

// Makes one directory level unless it exists; false after telling the user why not.
bool makeDirectory(HWND hDlg, const std::string& path)
{
    if (!insideDestination(path)) {
        MsgBox(hSetupInstance, hDlg, IDS_OUTSIDEDEST, SZAPPNAME, MB_ICONINFORMATION, path);
        return false;
    }
    if (_chdir(path.c_str()) != 0) {
        if (_mkdir(path.c_str()) != 0) {
            MsgBox(hSetupInstance, hDlg, IDS_NODIR, SZAPPNAME, MB_ICONINFORMATION, path);
            return false;
        }
        _chdir(path.c_str());
    }
    return true;
}

// Free kilobytes of the file system that holds (or will hold) the destination; 0 when it
// cannot be measured.
std::uint64_t freeKilobytes(const std::string& path)
{
    return plt::kernel::freeDiskBytes(path).value_or(0) / 1024;
}

// The disk directory "DISK<n>" beside the current source directory: where the distribution
// keeps disk n's files when its disks are folders side by side.
std::string siblingDisk(WORD nDisk)
{
    const fs::path source = fs::path(plt::kernel::toPosixSeparators(withSeparator(SZSRCDIR))).parent_path();
    return withSeparator((source.parent_path() / ("DISK" + std::to_string(nDisk))).string());
}

bool fileExists(const std::string& path)
{
    OFSTRUCT of;
    return OpenFile(path.c_str(), &of, OF_EXIST) != HFILE_ERROR;
}

// Copies the bytes of an open source to an open destination; COPY_DONE, COPY_NOSOURCE for a
// read that fails, COPY_NODEST for a write that falls short (a full disk).
int copyBytes(HFILE source, HFILE dest, HGLOBAL buffer)
{
    char* bytes = static_cast<char*>(GlobalLock(buffer));
    int result = COPY_DONE;
    for (;;) {
        const UINT read = _lread(source, bytes, CB_COPYBLOCK);
        if (read == UINT(HFILE_ERROR)) {
            result = COPY_NOSOURCE;
            break;
        }
        if (read != 0 && _lwrite(dest, bytes, read) != read) {
            result = COPY_NODEST;
            break;
        }
        if (read < CB_COPYBLOCK)
            break;
    }
    GlobalUnlock(buffer);
    return result;
}

// One attempt at file i. True when the file is done; else `answer` is IDCANCEL when the user
// chose to cancel, IDABORT when the file must not be written at all (the user was told).
bool attemptFile(HWND hDlg, HGLOBAL hTemplate, int i, const std::string& relative, const std::string& destination,
                 const std::string& label, int& answer)
{
    answer = 0;
    if (SETUPINFOSYS(SI_FILESKIP, i, nullptr))
        return true;
    if (!insideDestination(destination)) {
        MsgBox(hSetupInstance, hDlg, IDS_OUTSIDEDEST, SZAPPNAME, MB_ICONINFORMATION, destination);
        answer = IDABORT;
        return false;
    }
    std::string source = withSeparator(SZSRCDIR) + relative;
    if (!fileExists(source)) {
        const std::string sibling = siblingDisk(WORD(SETUPINFOSYS(SI_FILEDISK, i, nullptr)));
        if (fileExists(sibling + relative)) {
            SZSRCDIR = sibling;
            source = sibling + relative;
        }
    }
    switch (COPYFILE(source.c_str(), destination.c_str())) {
    case COPY_DONE:
        return true;
    case COPY_NOMEMORY:
        answer = MsgBox(hSetupInstance, hDlg, IDS_NOCOPYMEMORY, SZAPPNAME, MB_ICONINFORMATION | MB_RETRYCANCEL);
        return false;
    case COPY_NOSOURCE:
        answer = DialogBoxIndirectParam(hSetupInstance, hTemplate, hDlg, InsertDiskDlgProc, &label) == IDCANCEL
            ? IDCANCEL : IDOK;
        return false;
    default:
        answer = MsgBox(hSetupInstance, hDlg, IDS_NODESTFILE, SZAPPNAME, MB_ICONINFORMATION | MB_RETRYCANCEL);
        return false;
    }
}

// Steps 4 to 9 of the main sequence, from the source directory on.
int install(HINSTANCE hInstance)
{
    const std::string meterPath = withSeparator(SZSRCDIR) + "METER.DLL";
    const HINSTANCE hMeter = LoadLibrary(meterPath.c_str());
    if (hMeter < 32) {
        MsgBox(hInstance, 0, IDS_NOMETER, SZAPPNAME, kMainBoxStyle);
        return 0;
    }
    // A library of that name that gives no "meter" class is not the meter library: the
    // progress dialog could not be made with it.
    WNDCLASS meterClass;
    if (!GetClassInfo(hMeter, kMeterClass, &meterClass)) {
        FreeLibrary(hMeter);
        MsgBox(hInstance, 0, IDS_NOMETER, SZAPPNAME, kMainBoxStyle);
        return 0;
    }
    std::string infPath = withSeparator(SZSRCDIR) + "SETUP.INF";
    const LONG read = SETUPINFOSYS(SI_READINF, 0, &infPath);
    if (read != 0) {
        if (read == 1)
            MsgBox(hInstance, 0, IDS_NOMEMORY, SZAPPNAME, kMainBoxStyle);
        else
            MsgBox(hInstance, 0, IDS_NOINF, SZAPPNAME, kMainBoxStyle, infPath);
        FreeLibrary(hMeter);
        return 0;
    }
    if (const std::optional<std::string> entry = entryLeavingDestination()) {
        MsgBox(hInstance, 0, IDS_OUTSIDEDEST, SZAPPNAME, kMainBoxStyle, *entry);
        FreeLibrary(hMeter);
        return 0;
    }

    const std::uint64_t nSpaceNeeded = WORD(SETUPINFOSYS(SI_SPACENEEDED, 0, nullptr));
    const HWND hDlg = CreateDialog(hInstance, MAKEINTRESOURCE(IDD_STATUS), 0, StatusDlgProc);
    if (!hDlg) {
        MsgBox(hInstance, 0, IDS_NOMEMORY, SZAPPNAME, kMainBoxStyle);
        FreeLibrary(hMeter);
        return 0;
    }
    for (;;) {
        if (DialogBox(hInstance, MAKEINTRESOURCE(IDD_DESTINATION), 0, WelcomeDlgProc) != IDOK) {
            DestroyWindow(hDlg);
            FreeLibrary(hMeter);
            return 0;
        }
        const std::uint64_t freeKB = freeKilobytes(SZDSTDIR);
        if (freeKB < nSpaceNeeded) {
            MsgBox(hInstance, 0, IDS_NOSPACE, SZAPPNAME, kMainBoxStyle, SZDSTDIR, freeKB, nSpaceNeeded);
            continue;
        }
        ShowWindow(hDlg, SW_SHOWNORMAL);
        const int made = CREATEDSTDIRTREE(hDlg);
        ShowWindow(hDlg, SW_HIDE);
        if (made)
            break;
    }

    _chdir(SZDSTDIR.c_str());
    ShowWindow(hDlg, SW_SHOWNORMAL);
    const int copied = COPYALLFILES(hDlg);
    ShowWindow(hDlg, SW_HIDE);
    DestroyWindow(hDlg);
    FreeLibrary(hMeter);

    if (!copied)
        MsgBox(hInstance, 0, IDS_NOTINSTALLED, SZAPPNAME, kMainBoxStyle);
    else if (CREATEPMINFO(hInstance))
        MsgBox(hInstance, 0, IDS_INSTALLED, SZAPPNAME, kMainBoxStyle);
    else
        MsgBox(hInstance, 0, IDS_INSTALLEDNOPM, SZAPPNAME, kMainBoxStyle);
    return 0;
}

} // namespace

int MsgBoxArgs(HINSTANCE hInstance, HWND hwndOwner, UINT nId, const char* lpCaption, UINT wType,
               std::span<const plt::kernel::FormatArg> args)
{
    char format[200];
    LoadString(hInstance, nId, format, sizeof format);
    // Room for the whole text: a path in a message is shown whole, however long.
    std::size_t size = sizeof format;
    for (const plt::kernel::FormatArg& arg : args)
        size += arg.isText() ? arg.text().size() : 24;
    std::vector<char> text(size);
    plt::kernel::formatInto(text, format, args);
    return MessageBox(hwndOwner, text.data(), lpCaption, wType);
}

int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, char*, int)
{
    if (hPrevInstance)
        return 0;
    if (!REGISTERDDECLIENT(hInstance))
        return 0;
    char program[OFS_MAXPATHNAME];
    if (GetModuleFileName(hInstance, program, sizeof program) == 0)
        return 0;
    SZSRCDIR = program;
    SZSRCDIR.erase(SZSRCDIR.find_last_of("/\\") + 1);
    return RUNSETUP(hInstance);
}

int RUNSETUP(HINSTANCE hInstance)
{
    hSetupInstance = hInstance;
    return install(hInstance);
}

int CREATEDSTDIRTREE(HWND hDlg)
{
    SetDlgItemText(hDlg, IDC_PHASE, "Creating destination directory tree...");
    const int n = int(SETUPINFOSYS(SI_NDIRS, 0, nullptr));
    setMeter(hDlg, MM_SETDONE, 0);
    setMeter(hDlg, MM_SETTOTAL, UINT(n + 1));
    SetDlgItemText(hDlg, IDC_ITEM, SZDSTDIR.c_str());
    if (!makeDirectory(hDlg, SZDSTDIR))
        return 0;
    std::string dir;
    for (int i = 0; i < n; ++i) {
        setMeter(hDlg, MM_SETDONE, UINT(i + 1));
        pumpMessages(hDlg);
        if (cancelled(hDlg))
            return 0;
        SETUPINFOSYS(SI_DIRPATH, i, &dir);
        const std::string path = withSeparator(SZDSTDIR) + dir;
        SetDlgItemText(hDlg, IDC_ITEM, path.c_str());
        if (!makeDirectory(hDlg, path))
            return 0;
    }
    setMeter(hDlg, MM_SETDONE, UINT(n + 1));
    return 1;
}

int COPYALLFILES(HWND hDlg)
{
    const HRSRC hResource = FindResource(hSetupInstance, MAKEINTRESOURCE(IDD_INSERTDISK), RT_DIALOG);
    const HGLOBAL hTemplate = LoadResource(hSetupInstance, hResource);
    LockResource(hTemplate);

    SetDlgItemText(hDlg, IDC_PHASE, "Copying files...");
    const int n = int(SETUPINFOSYS(SI_NFILES, 0, nullptr));
    setMeter(hDlg, MM_SETDONE, 0);
    setMeter(hDlg, MM_SETTOTAL, UINT(n));
    bool stopped = false;
    std::string description, name, dir, label;
    for (int i = 0; i < n && !stopped; ++i) {
        SETUPINFOSYS(SI_FILEDESC, i, &description);
        SETUPINFOSYS(SI_FILENAME, i, &name);
        SETUPINFOSYS(SI_FILEDIR, i, &dir);
        SETUPINFOSYS(SI_FILEDISK, i, &label);
        SetDlgItemText(hDlg, IDC_ITEM, description.c_str());
        const std::string relative = dir.empty() ? name : withSeparator(dir) + name;
        const std::string destination = withSeparator(SZDSTDIR) + relative;
        for (;;) {
            pumpMessages(hDlg);
            if (cancelled(hDlg)) {
                stopped = true;
                break;
            }
            int answer = 0;
            if (attemptFile(hDlg, hTemplate, i, relative, destination, label, answer))
                break;
            if (answer == IDABORT) {
                stopped = true;
                break;
            }
            if (answer == IDCANCEL
                && MsgBox(hSetupInstance, hDlg, IDS_CONFIRMCANCEL, SZAPPNAME, MB_ICONQUESTION | MB_YESNO) == IDYES) {
                stopped = true;
                break;
            }
        }
        if (!stopped)
            setMeter(hDlg, MM_SETDONE, UINT(i + 1));
    }

    UnlockResource(hTemplate);
    FreeResource(hTemplate);
    return stopped ? 0 : 1;
}

int COPYFILE(const char* lpSource, const char* lpDest)
{
    OFSTRUCT ofSource;
    const HFILE source = OpenFile(lpSource, &ofSource, OF_READ);
    if (source == HFILE_ERROR)
        return COPY_NOSOURCE;
    const HGLOBAL buffer = GlobalAlloc(GMEM_MOVEABLE, CB_COPYBLOCK);
    if (!buffer) {
        _lclose(source);
        return COPY_NOMEMORY;
    }
    const std::optional<fs::path> target = plt::kernel::resolveForCreate(lpDest);
    const std::string partial = target ? target->string() + kPartialSuffix : std::string();
    std::error_code error;
    if (target)
        fs::remove(partial, error); // a stale partial file, or a link in its place, is not followed
    OFSTRUCT ofDest;
    const HFILE dest = target ? OpenFile(partial.c_str(), &ofDest, OF_CREATE | OF_WRITE) : HFILE_ERROR;
    if (dest == HFILE_ERROR) {
        _lclose(source);
        GlobalFree(buffer);
        return COPY_NODEST;
    }

    int result = copyBytes(source, dest, buffer);
    if (result == COPY_DONE) {
        unsigned date = 0, time = 0;
        if (_dos_getftime(source, &date, &time) == 0)
            _dos_setftime(dest, date, time);
    }
    _lclose(dest);
    GlobalFree(buffer);
    _lclose(source);

    if (result == COPY_DONE) {
        // The installed file keeps the source's permissions: a program stays executable.
        const fs::file_status status = fs::status(ofSource.szPathName, error);
        if (!error)
            fs::permissions(partial, status.permissions(), error);
        fs::rename(partial, *target, error);
        if (error)
            result = COPY_NODEST;
    }
    if (result != COPY_DONE)
        fs::remove(partial, error);
    return result;
}

} // namespace setup
