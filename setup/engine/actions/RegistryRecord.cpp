#include "RegistryRecord.h"

#include "Text.h"

namespace {

bool IsBinarySeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::vector<std::string> SplitEscapedFields(std::string_view record) {
    std::vector<std::string> fields = SplitFields(record);
    for (std::string& field : fields) field = UnescapeCommas(std::move(field));
    return fields;
}

std::optional<RegistryRoot> ParseRegistryRoot(std::string_view text) {
    if (text == "HKCR") return RegistryRoot::ClassesRoot;
    if (text == "HKCU") return RegistryRoot::CurrentUser;
    if (text == "HKLM") return RegistryRoot::LocalMachine;
    if (text == "HKU") return RegistryRoot::Users;
    return std::nullopt;
}

const char* RegistryRootLongName(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::Users: return "HKEY_USERS";
    }
    return "";
}

std::string BinaryValueBytes(std::string_view data) {
    std::string bytes;
    std::size_t i = 0;
    while (i < data.size()) {
        if (IsBinarySeparator(data[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < data.size() && !IsBinarySeparator(data[end])) ++end;
        bytes += static_cast<char>(ReadUnsigned32(data.substr(i, end - i), 16) & 0xFF);
        i = end;
    }
    return bytes;
}

std::string DwordValueBytes(std::string_view data) {
    const std::uint32_t value = ReadUnsigned32(data, 16);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::optional<RegistryData> EncodeRegistryValue(std::string_view type, std::string_view data) {
    if (type.empty()) return std::nullopt;
    switch (LowerAscii(type[0])) {
    case 'b': return RegistryData{RegistryType::Binary, BinaryValueBytes(data)};
    case 'd': return RegistryData{RegistryType::Dword, DwordValueBytes(data)};
    case 's': return RegistryData{RegistryType::String, std::string(data) + '\0'};
    }
    return std::nullopt;
}

std::string ValueErrorText(std::string_view subKey, std::string_view name, std::string_view type,
                           std::string_view data) {
    std::string text = "Cannot create value:";
    text += "key='";
    text += subKey;
    text += "' value name='";
    text += name;
    text += "' value type='";
    text += type;
    text += "' value='";
    text += data;
    return text;
}

std::vector<FileTypeKey> FileTypeKeys(const std::vector<std::string>& fields) {
    const std::string extension = Field(fields, 0), typeName = Field(fields, 1);
    const std::string description = Field(fields, 2), command = Field(fields, 3);
    const std::string iconFile = Field(fields, 4), iconIndex = Field(fields, 5);
    if (extension.empty() || typeName.empty()) return {};

    const std::string type = "HKCR," + typeName;
    const std::string commandKey = typeName + "\\shell\\open\\command";
    std::vector<FileTypeKey> keys = {
        {extension, typeName, {"HKCR," + extension}},
        {typeName, description, {type}},
        {commandKey, command,
         {type + "\\shell", type + "\\shell\\open", type + "\\shell\\open\\command", "HKCR," + commandKey}},
    };
    if (!iconFile.empty()) {
        keys.push_back({typeName + "\\DefaultIcon", iconIndex.empty() ? iconFile : iconFile + "," + iconIndex,
                        {type + "\\DefaultIcon"}});
    }
    return keys;
}
