// The kernel calls, with the platform's names, constants and return conventions: global and
// local memory handles, files, private profile files, modules, wsprintf and the DOS services
// of the C runtime. Every call validates its handles and arguments and fails the way the
// platform's call fails; none throws. The calls are made from the one GUI thread.
//
// Paths follow the POSIX conventions of the port: `\` in a name is a separator, there are no
// drive letters, and a name that does not exist exactly is looked up again with each path
// component matched case-insensitively (see PathLookup.h). Buffers that receive a path hold
// any path the file system allows.
#pragma once

#include "platform/Win16Types.h"
#include "platform/kernel/Format.h"

#include <array>
#include <cstdint>
#include <span>

// ---- global and local memory -----------------------------------------------------------
// Blocks never move while locked and are never discarded. GMEM_DISCARDABLE and
// GMEM_DDESHARE are accepted and have no further effect: memory is not short, and DDE
// copies a block's bytes when it sends it.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LMEM_MODIFY = 0x0080;
constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// 0 when the size is beyond the heap's limit or memory is short.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block's bytes, counting one more lock; nullptr for a bad handle or an empty block.
void* GlobalLock(HGLOBAL mem);
// Nonzero while the block stays locked; 0 once its lock count is 0 (or for a bad handle).
BOOL GlobalUnlock(HGLOBAL mem);
// The same handle with the block resized (its bytes kept up to the smaller size, the grown
// part zero with GMEM_ZEROINIT), or 0 with the block unchanged. A locked or fixed block moves
// only when GMEM_MOVEABLE is given. With GMEM_MODIFY only the flags change. A size of 0
// empties an unlocked block (its handle stays valid, GlobalLock then gives nullptr).
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
// The size asked for (0 for a bad handle or an empty block).
DWORD GlobalSize(HGLOBAL mem);
// 0 on success; the handle itself when it is bad or the block is locked.
HGLOBAL GlobalFree(HGLOBAL mem);
// The block whose bytes start at `bytes` (as GlobalLock gave them), or 0.
HGLOBAL GlobalHandle(const void* bytes);

HLOCAL LocalAlloc(UINT flags, UINT bytes);
void* LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
UINT LocalSize(HLOCAL mem);
HLOCAL LocalFree(HLOCAL mem);

// ---- files -----------------------------------------------------------------------------
constexpr HFILE HFILE_ERROR = -1;

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_COMPAT = 0x0000;
constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_SHARE_DENY_READ = 0x0030;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_EXIST = 0x4000;
constexpr UINT OF_REOPEN = 0x8000;

constexpr int READ = 0;
constexpr int WRITE = 1;
constexpr int READ_WRITE = 2;

// Room for any path the file system allows (PATH_MAX), terminating NUL included.
constexpr int OFS_MAXPATHNAME = 4096;

// OpenFile's record (OFSTRUCT). szPathName is larger than the platform's 128 bytes, so the
// record's length no longer fits cBytes's byte: cBytes is a WORD here.
struct OFSTRUCT {
    WORD cBytes = 0;      // sizeof(OFSTRUCT)
    BYTE fFixedDisk = 0;  // 1: every file is on a fixed disk
    WORD nErrCode = 0;    // DOS error code of the last failure, 0 after success
    BYTE reserved[4] = {};
    char szPathName[OFS_MAXPATHNAME] = {};  // the full path of the file
};

// Opens, creates, tests, deletes or parses `fileName` as `style` asks (OF_SHARE_* is accepted
// and ignored). Returns the open file for OF_READ/OF_WRITE/OF_READWRITE/OF_CREATE; 1 for a
// successful OF_EXIST or OF_DELETE (no file stays open); 0 for OF_PARSE, which only fills
// szPathName with the absolute form of the name (case kept, nothing looked up). OF_CREATE
// empties an existing file; OF_REOPEN takes the name from szPathName. HFILE_ERROR on failure,
// with nErrCode set. szPathName receives the full path of the file in every case.
HFILE OpenFile(const char* fileName, OFSTRUCT* reOpenBuff, UINT style);
// Opens an existing file with READ, WRITE or READ_WRITE (share bits ignored).
HFILE _lopen(const char* pathName, int readWrite);
// Creates (or empties) a file and opens it for reading and writing; attribute 1 makes it
// read-only for later opens.
HFILE _lcreat(const char* pathName, int attribute);
// Bytes read (fewer only at the end of the file), or (UINT)HFILE_ERROR.
UINT _lread(HFILE file, void* buffer, UINT bytes);
// Bytes written (fewer when the disk is full), or (UINT)HFILE_ERROR.
UINT _lwrite(HFILE file, const void* buffer, UINT bytes);
// New position from the start of the file, or HFILE_ERROR. origin: 0 start, 1 current, 2 end.
LONG _llseek(HFILE file, LONG offset, int origin);
// 0, or HFILE_ERROR for a handle that is not an open file of this layer.
HFILE _lclose(HFILE file);

// ---- private profile files -------------------------------------------------------------
// Section and key names are case-insensitive; a value is read without the blanks around it
// and without one pair of enclosing quotes (' or "); lines starting with ';' are comments.
// A name without a directory is taken relative to the current directory.

// The value's leading decimal digits (after blanks and quotes) as an unsigned number; the
// default when the key is missing or its value does not start with a digit.
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName);
// Copies the value (or the default without its trailing blanks) into `out`, at most size - 1
// characters and a NUL, and returns the characters copied. A null section lists the section
// names, a null key the section's key names: each name NUL-terminated, the list ended by a
// second NUL; when the list does not fit, the last name is cut and the result is size - 2.
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* out, int size, const char* fileName);
// Sets the key, creating the file, the section and the key as needed and keeping every other
// line. A null key deletes the section, a null value the key. The file is replaced
// atomically; FALSE when it cannot be written (the old file then stays as it was) or when a
// name or value cannot be written as one line (a line break, '=' in a key, ']' in a section).
// Inside a ProfileBatch open on the file (platform/kernel/ProfileBatch.h) the calls are
// served from memory and the file is written when the batch is committed.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);

// ---- modules ---------------------------------------------------------------------------
using FARPROC = void (*)();

// Errors that LoadLibrary returns (values below 32).
constexpr HINSTANCE LOADLIBRARY_OUT_OF_MEMORY = 0;
constexpr HINSTANCE LOADLIBRARY_FILE_NOT_FOUND = 2;
constexpr HINSTANCE LOADLIBRARY_PATH_NOT_FOUND = 3;
constexpr HINSTANCE LOADLIBRARY_INVALID_FORMAT = 11;

// Loads a shared object. A name with a directory is looked up as files are; a bare name is
// looked for in the current directory, then the program directory, then by the dynamic
// loader's own search. Loading the same library again returns the same handle and counts
// one more use. A value below 32 is an error (above).
HINSTANCE LoadLibrary(const char* libFileName);
// Counts one use less; the library is unloaded when no use is left.
void FreeLibrary(HINSTANCE library);
// The exported function, or nullptr (a bad handle, an unknown name, an ordinal).
FARPROC GetProcAddress(HINSTANCE module, const char* procName);
// The module's full path: the running executable for 0 or the program's instance. Returns
// the characters copied. A path that does not fit in size - 1 characters is not cut into
// the name of some other file: the result is then 0 and `out` an empty string.
int GetModuleFileName(HINSTANCE module, char* out, int size);

// ---- global atoms ----------------------------------------------------------------------
// Strings of 1 to 255 characters named by 16-bit atoms, shared by all the user's programs
// (GlobalAtoms.h): an atom one program adds names the same string in every other. Names
// compare without regard to case. "#123" and MAKEINTATOM(123) are the integer atom 123
// (1 ... 0xBFFF), which is never stored.
inline const char* MAKEINTATOM(WORD value)
{
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(value));
}
// The atom with one more reference (added when missing); 0 for an empty or too long name or
// a full table.
ATOM GlobalAddAtom(const char* name);
// The atom, or 0 when the name has none.
ATOM GlobalFindAtom(const char* name);
// Takes one reference away: 0 on success, the atom itself when it names nothing.
ATOM GlobalDeleteAtom(ATOM atom);
// The atom's name (at most size - 1 characters and a NUL); the characters copied, 0 when the
// atom names nothing.
UINT GlobalGetAtomName(ATOM atom, char* buffer, int size);

// ---- starting programs -----------------------------------------------------------------
// Starts the program named by the first word of cmdLine with the other words as arguments
// (ProgramStart.h: how the name is looked up, how the program runs); nCmdShow is the show
// command it gets. A number of 32 or more on success (made from the new process's id);
// otherwise 0 (out of memory), 2 (file not found), 3 (path not found), 5 (access denied) or
// 11 (not a program that can run).
UINT WinExec(const char* cmdLine, UINT nCmdShow);

// ---- wsprintf --------------------------------------------------------------------------
// The platform's calls with a type-checked argument list: every argument is captured with
// its type (Format.h), so a conversion never reads more than was passed. Conversions:
// %[-][#][0][width][.precision][l]{d i u x X c s}; 'l' is accepted and changes nothing (every
// integer prints at the width of the type passed); %s and %ls take const char* or
// std::string; an unknown conversion character is copied (so "%%" gives "%"). At most
// kMaxWsprintfChars characters and a NUL are written; the result is the characters written.
int wvsprintf(char* out, const char* format, std::span<const plt::kernel::FormatArg> args);

template <class... Args>
int wsprintf(char* out, const char* format, const Args&... args)
{
    const std::array<plt::kernel::FormatArg, sizeof...(Args)> list{plt::kernel::FormatArg(args)...};
    return wvsprintf(out, format, list);
}

// ---- DOS services of the C runtime -----------------------------------------------------
// The free-space record (struct diskfree_t). Counts that exceed 32 bits are cut to
// 0xFFFFFFFF; multiply in 64 bits: clusters * sectors * bytes exceeds 32 bits above 4 GB.
struct diskfree_t {
    unsigned total_clusters = 0;
    unsigned avail_clusters = 0;
    unsigned sectors_per_cluster = 0;
    unsigned bytes_per_sector = 0;
};

// Free space of the file system that holds `path`, or would hold it: a path that does not
// exist yet is measured at its nearest existing parent. 0, or a DOS error code.
unsigned _dos_getdiskfree(const char* path, diskfree_t* info);
// The file's modification time as DOS packed local date and time words:
// date = (year - 1980) << 9 | month << 5 | day, time = hour << 11 | minute << 5 | second / 2.
// Times outside 1980..2107 are clamped to that range. 0, or a DOS error code.
unsigned _dos_getftime(HFILE file, unsigned* date, unsigned* time);
// Sets the file's modification time from DOS packed words (its access time is kept).
// 0, or a DOS error code (also for a date or time that names no moment).
unsigned _dos_setftime(HFILE file, unsigned date, unsigned time);
// Creates one directory level (its parent must exist). 0, or -1 with errno set; a name that
// already exists in any case fails with EEXIST.
int _mkdir(const char* dirName);
// Changes the current directory. 0, or -1 with errno set.
int _chdir(const char* dirName);
