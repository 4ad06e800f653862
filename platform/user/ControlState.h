// What a dialog control holds, kept in the core so that a dialog procedure can be driven and
// checked without a window system; a backend shows it and reports the user's edits back
// through NativeEvents.h.
//
// Invariants: current is -1 or an index of items; for a button, check is 0, 1 or 2.
#pragma once

#include "platform/user/User.h"

#include <string>
#include <vector>

namespace plt::user {

enum class ControlKind { Button, Edit, Static, ListBox, ComboBox };

struct ListItem {
    std::string text;
    DWORD data = 0;
};

struct ControlState {
    explicit ControlState(ControlKind k) : kind(k) {}

    ControlKind kind;
    // buttons
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    // edits
    UINT limit = kEditDefaultLimit;
    bool modified = false;
    int selStart = 0;
    int selEnd = 0;
    // list boxes and combo boxes
    std::vector<ListItem> items;
    int current = -1;
    int topIndex = 0;
    int horizontalExtent = 0;
    bool droppedDown = false;
    // statics with SS_ICON
    HICON icon = 0;
};

// The kind of a built-in control class, by upper-case class name; false for other classes.
bool controlKindOfClass(const std::string& upperName, ControlKind& kind);

} // namespace plt::user
