// The installer's tables, read from the information file next to the installer, and
// SETUPINFOSYS, the one query through which the rest of the installer reads them.
//
// Rules of the tables:
// - They live for the whole run; query 0 empties every field and count before it parses, and
//   entries are stored in the order of the file.
// - A table that is full ignores further entries of its section (capacities below).
// - Display texts (application and group names, disk labels, descriptions, item titles) are
//   cut to their field's size less the terminator. Names and paths (default directory,
//   directory paths, file names, group file, command lines, icon files) are kept whole: a
//   path cut to a field's size could name another file.
// - Numbers are 16-bit words: the leading decimal digits of a text, wrapping at 16 bits.
#pragma once

#include "platform/Win16Types.h"

#include <array>
#include <string>

namespace setup {

// Capacities of the tables.
constexpr int MAX_DISKS = 10;
constexpr int MAX_DIRS = 25;
constexpr int MAX_FILES = 200;
constexpr int MAX_PMITEMS = 20;

// Sizes of the display texts, terminator included: a stored text has at most size - 1 characters.
constexpr int CB_APPNAME = 40;
constexpr int CB_GROUPNAME = 40;
constexpr int CB_LABEL = 50;
constexpr int CB_DESCRIPTION = 50;
constexpr int CB_TITLE = 40;

// At most this many bytes of the information file are read; the rest is not seen.
constexpr int CB_INFREAD = 10240;

// SETUPINFO
struct SETUPINFO {
    std::string szAppName;   // caption of the installer's dialogs
    std::string szDefDir;    // default destination directory offered to the user
    WORD nSpaceNeeded = 0;   // KB
    std::string szGroupFile; // group file of the program group; may be empty
    std::string szGroupName;
    WORD nDisks = 0;
    WORD nDirs = 0;
    WORD nFiles = 0;
    WORD nPMItems = 0;
};

// DISKINFO
struct DISKINFO {
    WORD nDisk = 0;
    std::string szLabel; // the disk's label as shown to the user
};

// DIRINFO
struct DIRINFO {
    WORD nDir = 0;
    std::string szPath; // relative to the destination, without leading or trailing separator
};

// FILEINFO
struct FILEINFO {
    std::string szDescription; // shown while the file is copied
    std::string szName;
    WORD nDir = 0;
    WORD nDisk = 0;
    WORD bSkip = 0; // 1: listed but not copied
};

// PMINFO
struct PMINFO {
    std::string szCmdLine;  // program file, optionally a blank and an argument
    std::string szTitle;
    std::string szIconFile; // may be empty: the icon then comes from the command line
    WORD nIconIndex = 0;
};

extern SETUPINFO SetupInfo;
extern std::array<DISKINFO, MAX_DISKS> DiskInfo;
extern std::array<DIRINFO, MAX_DIRS> DirInfo;
extern std::array<FILEINFO, MAX_FILES> FileInfo;
extern std::array<PMINFO, MAX_PMITEMS> PMInfo;

// Query numbers of SETUPINFOSYS. "entry", "file" and "item" indexes count from 0 in the
// order of the file; a query for an index beyond its table's count copies nothing and
// returns 0.
constexpr int SI_READINF = 0;      // buffer: path of the file; 0 done, 1 no memory, 2 cannot open
constexpr int SI_APPNAME = 1;      // buffer receives szAppName
constexpr int SI_DEFDIR = 2;       // buffer receives szDefDir
constexpr int SI_SPACENEEDED = 3;  // nSpaceNeeded
constexpr int SI_NDISKS = 4;       // nDisks
constexpr int SI_DISKLABEL = 5;    // index entry; buffer receives its szLabel
constexpr int SI_FINDDISK = 6;     // index disk number; last entry with it, or -1
constexpr int SI_NDIRS = 7;        // nDirs
constexpr int SI_DIRPATH = 8;      // index entry; buffer receives its szPath
constexpr int SI_FINDDIR = 9;      // index directory number; last entry with it, or -1
constexpr int SI_NFILES = 10;      // nFiles
constexpr int SI_FILEDESC = 11;    // index file; buffer receives szDescription
constexpr int SI_FILENAME = 12;    // index file; buffer receives szName
constexpr int SI_FILEDIR = 13;     // index file; buffer receives its directory's szPath (or ""); nDir
constexpr int SI_FILEDISK = 14;    // index file; buffer receives its disk's szLabel (or ""); nDisk
constexpr int SI_FILESKIP = 15;    // index file; bSkip
constexpr int SI_FINDFILEDIR = 16; // buffer: a file name; DIRINFO entry of the first file so
                                   // named (case-insensitive), or -1
constexpr int SI_GROUPNAME = 17;   // buffer receives szGroupName
constexpr int SI_GROUPFILE = 18;   // buffer receives szGroupFile
constexpr int SI_NPMITEMS = 19;    // nPMItems
constexpr int SI_PMCMDLINE = 20;   // index item; buffer receives szCmdLine; query 16 of it
constexpr int SI_PMTITLE = 21;     // index item; buffer receives szTitle
constexpr int SI_PMICON = 22;      // index item; buffer receives szIconFile, or szCmdLine when
                                   // that is empty; low word query 16 of it, high word nIconIndex

// Answers query nQuery about entry nIndex. Queries that take or give a text use *lpBuffer
// (which may be null for the others; a text query with a null buffer copies nothing).
// Unknown query numbers return 0 and copy nothing.
LONG SETUPINFOSYS(int nQuery, int nIndex, std::string* lpBuffer);

// Removes leading and trailing blanks and tabs in place; returns lpText.
std::string& STRIPENDBLANKS(std::string& lpText);

} // namespace setup
