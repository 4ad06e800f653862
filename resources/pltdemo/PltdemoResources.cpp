#include "resources/pltdemo/PltdemoResources.h"

#include "platform/user/User.h"

#include "PeltranoVersion.h"

#include <string>

namespace resources {

namespace {

using plt::user::DialogTemplate;
using plt::user::IconImage;
using plt::user::MenuTemplate;

MenuTemplate mainMenu()
{
    MenuTemplate menu;
    menu.items = {
        {"&Setup", IDM_SETUP, 0, {}},
        {"&Run", 0, 0, {{"Run from &Top", IDM_RUNFROMTOP, 0, {}}, {"&Run from position", IDM_RUNFROMPOSITION, 0, {}}}},
        {"&Stop", IDM_STOP, 0, {}},
        {"&Help", 0, 0,
            {{"&Sample Program", IDM_HELPSAMPLE, 0, {}}, {"&DLLs", IDM_HELPDLLS, 0, {}}, {"", 0, MF_SEPARATOR, {}},
                {"&About Peltrano...", IDM_ABOUT, 0, {}}, {"&Run Logo", IDM_RUNLOGO, 0, {}}}},
    };
    return menu;
}

constexpr DWORD kModal = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;

DialogTemplate aboutBox()
{
    DialogTemplate d;
    d.style = kModal;
    d.cx = 190;
    d.cy = 112;
    d.caption = "Peltrano";
    d.fontName = "MS Sans Serif";
    d.pointSize = 8;
    d.items = {
        {"STATIC", "PELTRANOICO", 0xFFFF, SS_ICON, 10, 10, 20, 20},
        {"STATIC", "Peltrano Sample Program", 0xFFFF, SS_LEFT, 40, 10, 140, 10},
        {"STATIC", std::string("Version ") + peltrano::kVersion, 0xFFFF, SS_LEFT, 40, 22, 140, 10},
        {"STATIC",
            "The effects library brings every picture to the screen through one of 108 transitions: "
            "wipes, stretches, slides, pushes, blocks, blinds, mosaics, shapes, rolls, waves, drops and palette fades.",
            0xFFFF, SS_LEFT, 10, 40, 170, 44},
        {"BUTTON", "Ok", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 90, 50, 14},
    };
    return d;
}

DialogTemplate continueBox()
{
    DialogTemplate d;
    d.style = kModal;
    d.cx = 80;
    d.cy = 34;
    d.caption = "Peltrano";
    d.fontName = "MS Sans Serif";
    d.pointSize = 8;
    d.items = {{"BUTTON", "&Continue", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 15, 10, 50, 14}};
    return d;
}

// The options dialog. The frames and the group box come first, so that the controls inside
// them lie above them; the tab order is the order of the controls after them.
DialogTemplate optionsBox()
{
    constexpr WORD kNoId = 0xFFFF;
    constexpr WORD kLabelId = 116;
    constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
    constexpr DWORD kEdit = ES_LEFT | WS_BORDER | WS_TABSTOP;
    constexpr DWORD kScrollingEdit = kEdit | ES_AUTOHSCROLL;
    DialogTemplate d;
    d.style = kModal;
    d.cx = 347;
    d.cy = 174;
    d.caption = "Peltrano Options";
    d.fontName = "MS Sans Serif";
    d.pointSize = 8;
    d.items = {
        {"BUTTON", "Effect", kNoId, BS_GROUPBOX, 200, 10, 143, 94},
        {"STATIC", "", kNoId, SS_BLACKFRAME, 272, 108, 71, 56},
        {"STATIC", "", kNoId, SS_BLACKFRAME, 202, 36, 69, 50},
        {"STATIC", "", kNoId, SS_BLACKFRAME, 116, 68, 80, 36},
        {"STATIC", "", kNoId, SS_BLACKFRAME, 200, 108, 68, 56},
        {"STATIC", "", kNoId, SS_BLACKFRAME, 116, 108, 80, 64},
        {"STATIC", "Image Names", kLabelId, SS_CENTER, 2, 1, 108, 11},
        {"LISTBOX", "", IDC_IMAGELIST,
            LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_HSCROLL | WS_VSCROLL | WS_BORDER, 0, 16, 112, 156},
        {"BUTTON", "&Add", IDC_ADD, kButton, 132, 4, 50, 14},
        {"BUTTON", "Delete", IDC_DELETE, kButton, 132, 20, 50, 14},
        {"BUTTON", "&Done", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 132, 36, 50, 14},
        {"BUTTON", "&Test", IDC_TEST, kButton, 132, 52, 50, 14},
        {"BUTTON", "Near Palette", IDC_NEARPALETTE, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 120, 70, 68, 9},
        {"BUTTON", "Files Palette", IDC_FILESPALETTE, BS_AUTORADIOBUTTON | WS_TABSTOP, 120, 80, 68, 11},
        {"BUTTON", "Universal Palette", IDC_UNIVERSALPALETTE, BS_AUTORADIOBUTTON | WS_TABSTOP, 120, 91, 68, 9},
        {"BUTTON", "Load into Memory", IDC_LOADINTOMEMORY, kCheck | WS_GROUP, 120, 112, 72, 13},
        {"BUTTON", "Fit image to window", IDC_FITTOWINDOW, kCheck, 120, 124, 75, 15},
        {"COMBOBOX", "", IDC_EFFECT, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 202, 22, 139, 139},
        {"EDIT", "", IDC_GRAIN, kEdit, 206, 40, 26, 12},
        {"STATIC", "Grain", kNoId, SS_LEFT, 237, 42, 32, 8},
        {"EDIT", "", IDC_SUBGRAIN, kEdit, 206, 55, 26, 12},
        {"STATIC", "Subgrain", kNoId, SS_LEFT, 237, 57, 32, 8},
        {"EDIT", "", IDC_DELAY, kEdit, 206, 70, 26, 12},
        {"STATIC", "Delay", kNoId, SS_LEFT, 237, 72, 32, 8},
        {"EDIT", "", IDC_TIMEINTERVAL, kScrollingEdit, 120, 140, 21, 11},
        {"STATIC", "Time Interval", kNoId, SS_LEFT, 143, 142, 50, 8},
        {"STATIC", "X=", kNoId, SS_LEFT, 120, 156, 11, 8},
        {"EDIT", "", IDC_XPOS, kScrollingEdit, 132, 156, 21, 11},
        {"STATIC", "Y=", kNoId, SS_LEFT, 156, 156, 11, 8},
        {"EDIT", "", IDC_YPOS, kScrollingEdit, 168, 156, 21, 11},
        {"BUTTON", "Use Transparent", IDC_USETRANSPARENT, kCheck, 275, 111, 67, 9},
        {"EDIT", "", IDC_RED, kEdit, 282, 122, 18, 12},
        {"STATIC", "Red", kNoId, SS_LEFT, 303, 126, 30, 8},
        {"EDIT", "", IDC_GREEN, kEdit, 282, 135, 18, 12},
        {"STATIC", "Green", kNoId, SS_LEFT, 303, 138, 30, 8},
        {"EDIT", "", IDC_BLUE, kEdit, 282, 148, 18, 12},
        {"STATIC", "Blue", kNoId, SS_LEFT, 303, 151, 30, 8},
        {"BUTTON", "Get Default", IDC_GETDEFAULT, kButton, 280, 36, 53, 14},
        {"BUTTON", "Get Custom", IDC_GETCUSTOM, kButton, 280, 55, 53, 14},
        {"BUTTON", "Set Custom", IDC_SETCUSTOM, kButton, 280, 74, 53, 14},
        {"BUTTON", "Use Path", IDC_USEPATH, kCheck, 208, 116, 56, 12},
        {"BUTTON", "Define Path", IDC_DEFINEPATH, kButton, 208, 136, 53, 18},
    };
    return d;
}

// The program's icon: a bright picture revealed by a diagonal wipe over a dark one.
IconImage programIcon()
{
    IconImage icon;
    icon.pixels.resize(std::size_t(icon.width) * std::size_t(icon.height));
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const bool revealed = x + y < 34;
            const std::uint32_t r = revealed ? std::uint32_t(40 + x * 6) : 20u;
            const std::uint32_t g = revealed ? std::uint32_t(90 + y * 5) : std::uint32_t(30 + (x ^ y) % 16);
            const std::uint32_t b = revealed ? std::uint32_t(220 - y * 3) : 70u;
            const bool frame = x == 0 || y == 0 || x == icon.width - 1 || y == icon.height - 1;
            icon.pixels[std::size_t(y * icon.width + x)] = frame ? 0x000000u : (r << 16) | (g << 8) | b;
        }
    }
    return icon;
}

} // namespace

plt::user::ResourceTable pltdemoResources()
{
    plt::user::ResourceTable table;
    table.menus.push_back({plt::user::ResourceId("PeltranoDemo"), mainMenu()});
    table.dialogs.push_back({plt::user::ResourceId(IDD_ABOUT), aboutBox()});
    table.dialogs.push_back({plt::user::ResourceId(IDD_OPTIONS), optionsBox()});
    table.dialogs.push_back({plt::user::ResourceId(IDD_CONTINUE), continueBox()});
    table.icons.push_back({plt::user::ResourceId("PELTRANOICO"), programIcon()});
    // The effect names: string n names effect n, spaces and spellings as the user knows them.
    table.strings = {
        {0, "Normal Display"},
        {1, "Top to Bottom"},
        {2, "Bottom to Top"},
        {3, "Left to Right"},
        {4, "Right to Left"},
        {5, "Close"},
        {6, "Open"},
        {7, "Curtain Close"},
        {8, "Curtain Open"},
        {9, "Horizontal Blinds"},
        {10, "Vertical Blinds"},
        {11, "Explode"},
        {12, "Slide from Top to Bottom"},
        {13, "Slide from Bottom to Top"},
        {14, "Slide from Left to Right"},
        {15, "Slide from Right to Left"},
        {16, "Blocks from Top to Bottom"},
        {17, "Blocks from Bottom to Top"},
        {18, "Blocks from Left to Right"},
        {19, "Blocks from Right to Left"},
        {20, "Push from Top to Bottom"},
        {21, "Push from Bottom to Top"},
        {22, "Push from Left to Right"},
        {23, "Push from Right to Left"},
        {24, "Stack from Top to Bottom"},
        {25, "Stack  from Bottom to Top"},
        {26, "Stack from Left to Right"},
        {27, "Stack from Right to Left"},
        {28, "Small Diamonds"},
        {29, "Small horizontal lines"},
        {30, "Small Trangles"},
        {31, "Small Hatch"},
        {32, "Small X"},
        {33, "Small Smiles"},
        {34, "Random Circles"},
        {35, "Random Polygons"},
        {36, "Random Rectangles"},
        {37, "Pattern Circles"},
        {38, "Pattern Diamonds"},
        {39, "Pixel Fade"},
        {40, "Wave from Top to Bottom"},
        {41, "Wave from Bottom to Top"},
        {42, "Wave from Left to Right"},
        {43, "Wave from Right to Left"},
        {44, "Clock"},
        {45, "Spiral"},
        {46, "Puzzle"},
        {47, "Circuit Board"},
        {48, "Skip lines up/down"},
        {49, "Skip lines right/left"},
        {50, "Mosaic"},
        {51, "Mosaic using Canvas"},
        {52, "Mosaic Implode"},
        {53, "Mosaic Implode using Canvas"},
        {54, "Mosaic Top to Bottom"},
        {55, "Mosaic Bottom to Top"},
        {56, "Mosaic Left to Right"},
        {57, "Mosaic Right to Left"},
        {58, "Stretch Explode"},
        {59, "Stretch Top to Bottom"},
        {60, "Stretch Bottom to Top"},
        {61, "Stretch Left to Right"},
        {62, "Stretch Right to Left"},
        {63, "Stretch Close"},
        {64, "Stretch Open"},
        {65, "Stretch Curtain Open"},
        {66, "Stretch Curtain Close"},
        {67, "Palette Fade into image "},
        {68, "Palette Fade out/in - All colors - Fg"},
        {69, "Pallete Fade out/in - All but B/W - Fg"},
        {70, "Palette Fade out/in - All but \"Static\" - Fg"},
        {71, "Palette Fade out/in - All colors - Bg"},
        {72, "Pallete Fade out/in - All but B/W - Bg"},
        {73, "Palette Fade out/in - All but \"Static\" - Bg"},
        {74, "Roll image in Top to Bottom"},
        {75, "Roll image in Bottom to Top"},
        {76, "Roll image in Left to Right"},
        {77, "Roll image in Right to Left"},
        {78, "Roll canvas away Top to Bottom"},
        {79, "Roll canvas away Bottom to Top"},
        {80, "Roll canvas away Left to Right"},
        {81, "Roll canvas away Right to Left"},
        {82, "Growing Circles from Center"},
        {83, "Growing Stars from Center"},
        {84, "Rain drops "},
        {85, "Star drops "},
        {86, "Octagon Drops"},
        {87, "Diamond Drops"},
        {88, "4 Pointed Star Drops"},
        {89, "X Drops"},
        {90, "Move Away-Right"},
        {91, "Move Away-Diagonal Right/Down"},
        {92, "Move Away-Down"},
        {93, "Move Away-Diagonal Down/Left"},
        {94, "Move Away-Left"},
        {95, "Move Away-Diagonal Left/Up"},
        {96, "Move Away-Up"},
        {97, "Move Away-Diagonal Up/Right"},
        {98, "Move Away-Spiral Clockwise"},
        {99, "Move Away-Spiral Counter-Clockwise"},
        {100, "Growing lines from Top to Bottom"},
        {101, "Growing lines from Bottom to Top"},
        {102, "Growing lines from Left to Right"},
        {103, "Growing lines from Right to Left"},
        {104, "Stretch from Upper Left Corner"},
        {105, "Stretch from Upper Right Corner"},
        {106, "Stretch from Lower Right Corner"},
        {107, "Stretch from Lower Left Corner"},
        {108, "Crossfade"},
        {109, "Fade through Black"},
        {110, "Fade through White"}
    };
    return table;
}

} // namespace resources
