#include "resources/setup/SetupResources.h"

#include "platform/user/User.h"

#include <cstdint>

namespace resources {

namespace {

using plt::user::DialogTemplate;
using plt::user::IconImage;

// Popup with caption, system menu and modal frame; the caption is the application's name,
// set when the dialog starts.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
// Path edits keep the case the user types and scroll for paths longer than the field.
constexpr DWORD kPathEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

DialogTemplate dialog(int cx, int cy)
{
    DialogTemplate d;
    d.style = kDialogStyle;
    d.cx = cx;
    d.cy = cy;
    d.caption = "Caption";
    d.fontName = "Helv";
    d.pointSize = 8;
    return d;
}

DialogTemplate destinationDialog()
{
    DialogTemplate d = dialog(192, 100);
    d.items = {
        {"STATIC", "Setup will install this application into the following directory, which it will create on your hard disk.",
            0xFFFF, SS_LEFT, 8, 8, 180, 20},
        {"STATIC", "If you want to install the application in a different directory and/or drive. Type the name of the directory below:",
            0xFFFF, SS_LEFT, 8, 32, 180, 28},
        {"STATIC", "Copy to:", 0xFFFF, SS_LEFT, 32, 60, 32, 12},
        {"EDIT", "", IDC_DESTDIR, kPathEdit, 64, 60, 84, 12},
        {"BUTTON", "&Ok", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 48, 80, 32, 16},
        {"BUTTON", "&Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 108, 80, 32, 16},
    };
    return d;
}

DialogTemplate insertDiskDialog()
{
    DialogTemplate d = dialog(192, 72);
    d.items = {
        {"STATIC", "#11", 0xFFFF, SS_ICON, 4, 4, 16, 16},
        // The label (up to 49 characters) has room for two lines.
        {"STATIC", "Setup needs the following disk:", 0xFFFF, SS_LEFT, 40, 4, 148, 8},
        {"STATIC", "Application Diskette", IDC_DISKLABEL, SS_LEFT, 40, 12, 148, 18},
        {"EDIT", "", IDC_SOURCEDIR, kPathEdit, 16, 32, 160, 12},
        {"BUTTON", "&Ok", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 48, 52, 32, 16},
        {"BUTTON", "&Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 112, 52, 32, 16},
    };
    return d;
}

DialogTemplate statusDialog()
{
    DialogTemplate d = dialog(188, 68);
    d.items = {
        {"STATIC", "", IDC_PHASE, SS_LEFT | SS_NOPREFIX, 4, 4, 144, 8},
        {"STATIC", "", IDC_ITEM, SS_LEFT | SS_NOPREFIX, 4, 16, 144, 12},
        {"meter", "", IDC_METER, WS_BORDER, 16, 28, 156, 12},
        {"BUTTON", "&Cancel", IDCANCEL, BS_DEFPUSHBUTTON | WS_TABSTOP, 76, 48, 32, 16},
    };
    return d;
}

std::uint32_t rgb(int r, int g, int b)
{
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// The program's icon: an open box with a disk going into it.
IconImage setupIcon()
{
    IconImage icon;
    icon.pixels.assign(std::size_t(icon.width * icon.height), IconImage::kTransparent);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            std::uint32_t& p = icon.pixels[std::size_t(y * icon.width + x)];
            const bool box = y >= 14 && y <= 30 && x >= 3 && x <= 28;
            const bool disk = y >= 2 && y <= 17 && x >= 9 && x <= 22;
            if (disk)
                p = (y <= 7 && x >= 12 && x <= 19) ? rgb(200, 200, 200) : rgb(30, 60, 150);
            else if (box)
                p = (x == 3 || x == 28 || y == 14 || y == 30) ? rgb(90, 60, 20) : rgb(200, 150, 80);
        }
    }
    return icon;
}

// The icon of the insert-disk dialog: a diskette with its shutter and label.
IconImage diskIcon()
{
    IconImage icon;
    icon.pixels.assign(std::size_t(icon.width * icon.height), IconImage::kTransparent);
    for (int y = 2; y <= 29; ++y) {
        for (int x = 2; x <= 29; ++x) {
            std::uint32_t& p = icon.pixels[std::size_t(y * icon.width + x)];
            const bool cutCorner = x > 26 && y < 5;
            if (cutCorner)
                continue;
            if (x == 2 || x == 29 || y == 2 || y == 29)
                p = rgb(0, 0, 0);
            else if (y <= 11 && x >= 9 && x <= 22)
                p = (x >= 17 && x <= 20 && y >= 4 && y <= 9) ? rgb(40, 40, 40) : rgb(190, 190, 190);
            else if (y >= 16 && x >= 6 && x <= 25)
                p = rgb(245, 245, 235);
            else
                p = rgb(40, 40, 60);
        }
    }
    return icon;
}

} // namespace

plt::user::ResourceTable setupResources()
{
    plt::user::ResourceTable table;
    table.dialogs.push_back({plt::user::ResourceId(IDD_DESTINATION), destinationDialog()});
    table.dialogs.push_back({plt::user::ResourceId(IDD_INSERTDISK), insertDiskDialog()});
    table.dialogs.push_back({plt::user::ResourceId(IDD_STATUS), statusDialog()});
    table.icons.push_back({plt::user::ResourceId(IDI_SETUP), setupIcon()});
    table.icons.push_back({plt::user::ResourceId(IDI_DISK), diskIcon()});
    table.strings = {
        {IDS_NOMETER, "Setup cannot find the METER.DLL file.\nPlease verify the distribution diskette."},
        {IDS_NOMEMORY, "Insufficient memory to run Setup.\nClose some applications and try again."},
        {IDS_NOINF, "The %s file cannot be found.\nPlease verify the distribution diskette."},
        // Drives have no letters here: the disk is named by the destination it would hold.
        {IDS_NOSPACE, "The disk of %s contains %ldK of free disk space.\nSetup requires a minimum of %ldK.\nPlease select a directory on another disk."},
        {IDS_NODIR, "The %s directory cannot be created.\nEnter another directory or try another drive."},
        {IDS_CONFIRMCANCEL, "Setup has not completed installing the software.\nAre you sure you want to cancel?"},
        {IDS_NOTINSTALLED, "The software has not been successfully installed.\nYou must run Setup again before using the software."},
        {IDS_INSTALLED, "Setup has installed the software successfully\nand added the application(s) to the Program Manager."},
        {IDS_INSTALLEDNOPM, "Setup has installed the software successfully\nbut could not add the application(s) to the Program Manager."},
        {IDS_NOCOPYMEMORY, "Insufficient memory to copy file.\nClose another application or cancel Setup."},
        {IDS_NODESTFILE, "Cannot create destination file.\nTry again or cancel Setup."},
        {IDS_OUTSIDEDEST, "Setup will not write %s:\nit lies outside the destination directory."},
    };
    return table;
}

} // namespace resources
