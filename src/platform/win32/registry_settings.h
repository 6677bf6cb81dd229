#pragma once

// The settings store in the registry: string values under
// HKEY_CURRENT_USER\<root>\<key>. The game's root is Software\Classes, which
// HKEY_CLASSES_ROOT shows to the user: what the user may write there lands
// where a program reading HKEY_CLASSES_ROOT finds it, without the rights
// HKEY_CLASSES_ROOT itself would need.

#include <string>
#include <string_view>

#include "platform/toolkit.h"

namespace kalvenor {

inline constexpr std::wstring_view kSettingsRoot = L"Software\\Classes";

class RegistrySettings {
public:
    explicit RegistrySettings(std::wstring root = std::wstring(kSettingsRoot)) : root_(std::move(root)) {}

    // A missing key or value, a value that is no string, or an empty key or
    // name reads as empty.
    std::string read(SettingName setting) const;
    // Creates the key as needed; false when it cannot be written.
    bool write(SettingName setting, std::string_view value);

private:
    std::wstring keyPath(std::string_view key) const;

    std::wstring root_;
};

}  // namespace kalvenor
