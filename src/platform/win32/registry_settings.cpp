/*
 * Reads and writes string settings below one root key of the current user, converting to and from
 * UTF-16 on the way. Both directions refuse an incomplete address and then build the path with
 * keyPath. Nothing is cached, so a read asks the registry anew.
 */
#include "platform/win32/registry_settings.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace kalvenor {

namespace {

// To the registry an empty value name means the key's default value, and an empty key here would
// mean the root itself.
bool isAddress(SettingName setting)
{
    return !setting.key.empty() && !setting.name.empty();
}

}  // namespace

std::wstring RegistrySettings::keyPath(std::string_view key) const
{
    return root_ + L"\\" + toWide(key);
}

std::string RegistrySettings::read(SettingName setting) const
{
    if (!isAddress(setting))
        return {};
    const std::wstring key = keyPath(setting.key);
    const std::wstring name = toWide(setting.name);
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return {};
    // The first call gave only the size in bytes. A size of 6, for "ab" and its NUL, makes 4 units
    // here, which wcsnlen cuts back to 2 below. If the value outgrows the buffer between the
    // calls, the second one fails and the result is empty.
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(
            HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, value.data(), &bytes) !=
        ERROR_SUCCESS)
        return {};
    value.resize(wcsnlen(value.c_str(), value.size()));
    return toUtf8(value);
}

bool RegistrySettings::write(SettingName setting, std::string_view value)
{
    if (!isAddress(setting))
        return false;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER,
                        keyPath(setting.key).c_str(),
                        0,
                        nullptr,
                        REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE,
                        nullptr,
                        &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring name = toWide(setting.name);
    const std::wstring text = toWide(value);
    // The size is in bytes and counts the closing NUL: "ab" gives (2 + 1) * 2 = 6.
    const LONG result = RegSetValueExW(key,
                                       name.c_str(),
                                       0,
                                       REG_SZ,
                                       reinterpret_cast<const BYTE*>(text.c_str()),
                                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

}  // namespace kalvenor
