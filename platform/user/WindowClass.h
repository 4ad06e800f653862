// Window classes. A class is named case-insensitively and belongs to the module that
// registered it; looking a name up prefers the asking module's class, then any module's
// (a library registers classes for the program that loaded it), then the system's control
// classes. A class cannot be unregistered while windows of it exist.
#pragma once

#include "platform/user/ResourceId.h"
#include "platform/user/User.h"

#include <memory>
#include <string>
#include <vector>

namespace plt::user {

struct WindowClass {
    std::string name;
    std::string key; // upper-case name
    UINT style = 0;
    WNDPROC proc = nullptr;
    int wndExtra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    ResourceId menu;
    ATOM atom = 0;
    bool system = false;
    int windows = 0; // live windows of the class
    std::vector<BYTE> extra;
};

class ClassRegistry {
public:
    ClassRegistry();

    // nullptr when a class of that name exists for `instance` already (or the record is bad).
    WindowClass* add(const WNDCLASS& wc, bool system = false);
    WindowClass* find(const std::string& name, HINSTANCE instance) const;
    // False for an unknown class or one with live windows.
    bool remove(const std::string& name, HINSTANCE instance);

    // The system's control classes and the dialog class, registered anew.
    void reset();

private:
    std::vector<std::unique_ptr<WindowClass>> classes_;
    ATOM nextAtom_ = 0xC000;
};

// The name of the class of dialog windows made from templates that name none.
inline constexpr const char* kDialogClassName = "#32770";

} // namespace plt::user
