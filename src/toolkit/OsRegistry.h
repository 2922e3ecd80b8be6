// The registry: values under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The registry's two trees the program uses.
enum class RegRoot { LocalMachine, CurrentUser };

class OsRegistry {
public:
    virtual ~OsRegistry() = default;

    virtual bool RegCreateKeyEx(RegRoot root, const std::string& path) = 0;  // open with full access, creating it
    virtual bool RegOpenKeyEx(RegRoot root, const std::string& path) = 0;    // open with full access, not creating
    // Reads a text (REG_SZ), a number (REG_DWORD) or bytes (REG_BINARY); the key is opened for reading
    // only. False when the key or the value is missing, or the value is of another type.
    virtual bool RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, std::string& value) = 0;
    virtual bool RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, uint32_t& value) = 0;
    virtual bool RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name,
                                 std::vector<uint8_t>& value) = 0;
    // Writes a text (REG_SZ) or bytes (REG_BINARY), creating the key when it is missing.
    virtual bool RegSetValueEx(RegRoot root, const std::string& path, const std::string& name,
                               const std::string& value) = 0;
    virtual bool RegSetValueEx(RegRoot root, const std::string& path, const std::string& name,
                               const std::vector<uint8_t>& value) = 0;
    virtual bool RegDeleteValue(RegRoot root, const std::string& path, const std::string& name) = 0;
};
