#include "demo/CustomEffectValues.h"

#include "demo/MainWindow.h"
#include "demo/SettingsFile.h"
#include "images/ShowMessage.h"
#include "platform/user/User.h"

namespace demo {

namespace {

constexpr int kNameBufferSize = 128;

} // namespace

std::string EffectName(int nEffect)
{
    if (nEffect < 0 || nEffect >= engine::kEffectCount)
        return {};
    char name[kNameBufferSize] = {};
    LoadString(program().hInstance, UINT(nEffect), name, kNameBufferSize);
    return name;
}

EffectValues ReadCustomEffectValues(int nEffect)
{
    const std::string section = EffectName(nEffect);
    if (section.empty())
        return kNoCustomValues;
    const char* ini = program().szIniFile.c_str();
    return EffectValues{ReadSettingsInt(section.c_str(), "GRAIN", kNoCustomValues.nGrain, ini),
        ReadSettingsInt(section.c_str(), "SUBGRAIN", kNoCustomValues.nSubGrain, ini),
        ReadSettingsInt(section.c_str(), "DELAY", kNoCustomValues.nDelay, ini)};
}

BOOL WriteCustomEffectValues(int nEffect, const EffectValues& values)
{
    const std::string section = EffectName(nEffect);
    if (section.empty())
        return FALSE;
    auto writeAll = [&](const char* file) {
        auto put = [&](const char* key, int value) {
            char text[16];
            wsprintf(text, "%i", value);
            return WritePrivateProfileString(section.c_str(), key, text, file) != FALSE;
        };
        return put("GRAIN", values.nGrain) && put("SUBGRAIN", values.nSubGrain) && put("DELAY", values.nDelay);
    };
    const std::string& ini = program().szIniFile;
    if (EditSettingsFile(ini, writeAll))
        return TRUE;
    images::ShowMessage("Cannot save the custom values of '%ls' in '%ls'!", section.c_str(), ini.c_str());
    return FALSE;
}

} // namespace demo
