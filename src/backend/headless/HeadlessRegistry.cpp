// The registry and its rights ("Registry Key Security and Access Rights"): every key can be read,
// but a key this user may not write (a standard account under HKLM\Software) refuses to be opened
// or created with full access ("RegCreateKeyExW function (winreg.h)", "RegOpenKeyExW function
// (winreg.h)") and refuses changes of its values, as does every key under it. A value read with
// the wrong type is not found ("RegQueryValueExW function (winreg.h)"). Names of keys and values
// compare without case.
#include "Headless.h"

#include <iomanip>
#include <sstream>

#include "../../toolkit/SysUtils.h"

std::string HeadlessOs::RegKeyName(RegRoot root, const std::string& path) {
    return (root == RegRoot::LocalMachine ? "HKLM\\" : "HKCU\\") + path;
}

bool HeadlessOs::KeyRestricted(const std::string& key) const {
    const std::string k = UpperCase(key);
    for (const std::string& restricted : registry.restrictedKeys) {
        const std::string r = UpperCase(restricted);
        if (k == r || k.rfind(r + "\\", 0) == 0) return true;
    }
    return false;
}

// Full access is refused on a restricted key whether it exists or not.
bool HeadlessOs::RegCreateKeyEx(RegRoot root, const std::string& path) {
    const std::string key = RegKeyName(root, path);
    Record("RegCreateKeyEx", {key});
    if (KeyRestricted(key)) return false;
    registry.keys[key];
    return true;
}

bool HeadlessOs::RegOpenKeyEx(RegRoot root, const std::string& path) {
    const std::string key = RegKeyName(root, path);
    Record("RegOpenKeyEx", {key});
    return !KeyRestricted(key) && registry.keys.count(key) != 0;
}

RegValue RegValue::Dword(uint32_t value) {
    RegValue v;
    v.type = RegDword;
    v.number = value;
    return v;
}

RegValue RegValue::Binary(std::vector<uint8_t> value) {
    RegValue v;
    v.type = RegBinary;
    v.bytes = std::move(value);
    return v;
}

std::ostream& operator<<(std::ostream& out, const RegValue& value) {
    if (value.type == RegValue::RegDword) return out << "dword:" << value.number;
    if (value.type == RegValue::RegBinary) {
        out << "hex:";
        for (size_t i = 0; i < value.bytes.size(); ++i)
            out << (i ? "," : "") << std::hex << std::setw(2) << std::setfill('0') << int{value.bytes[i]};
        return out << std::dec;
    }
    return out << '"' << value.text << '"';
}

// Reading needs read access only, which every key grants.
const RegValue* HeadlessOs::FindRegValue(RegRoot root, const std::string& path, const std::string& name) const {
    const auto k = registry.keys.find(RegKeyName(root, path));
    if (k == registry.keys.end()) return nullptr;
    const auto v = k->second.find(name);
    return v == k->second.end() ? nullptr : &v->second;
}

bool HeadlessOs::RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, std::string& value) {
    const RegValue* v = FindRegValue(root, path, name);
    if (!v || v->type != RegValue::RegSz) return false;
    value = v->text;
    return true;
}

bool HeadlessOs::RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, uint32_t& value) {
    const RegValue* v = FindRegValue(root, path, name);
    if (!v || v->type != RegValue::RegDword) return false;
    value = v->number;
    return true;
}

bool HeadlessOs::RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name,
                                 std::vector<uint8_t>& value) {
    const RegValue* v = FindRegValue(root, path, name);
    if (!v || v->type != RegValue::RegBinary) return false;
    value = v->bytes;
    return true;
}

bool HeadlessOs::SetRegValue(RegRoot root, const std::string& path, const std::string& name, const RegValue& value) {
    const std::string key = RegKeyName(root, path);
    std::ostringstream shown;
    shown << value;
    Record("RegSetValueEx", {key, name, value.type == RegValue::RegSz ? value.text : shown.str()});
    if (KeyRestricted(key)) return false;
    registry.keys[key][name] = value;
    return true;
}

bool HeadlessOs::RegSetValueEx(RegRoot root, const std::string& path, const std::string& name,
                               const std::string& value) {
    return SetRegValue(root, path, name, value);
}

bool HeadlessOs::RegSetValueEx(RegRoot root, const std::string& path, const std::string& name,
                               const std::vector<uint8_t>& value) {
    return SetRegValue(root, path, name, RegValue::Binary(value));
}

bool HeadlessOs::RegDeleteValue(RegRoot root, const std::string& path, const std::string& name) {
    const std::string key = RegKeyName(root, path);
    Record("RegDeleteValue", {key, name});
    if (KeyRestricted(key)) return false;
    return registry.keys[key].erase(name) != 0;
}
