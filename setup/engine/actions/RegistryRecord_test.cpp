#include "RegistryRecord.h"

#include <gtest/gtest.h>

#include "ActionTestFixture.h"

namespace {

TEST(RegistryRecord, EscapedCommasNeverSplitAField) {
    using Fields = std::vector<std::string>;
    EXPECT_EQ(SplitEscapedFields("value,HKLM,A&comma;B,n,S,x&comma;y,z"),
              (Fields{"value", "HKLM", "A,B", "n", "S", "x,y", "z"}));
    EXPECT_EQ(SplitEscapedFields("&comma;&comma;"), (Fields{",,"}));
    EXPECT_EQ(SplitEscapedFields("&comma,&comma;x"), (Fields{"&comma", ",x"}));
    EXPECT_EQ(SplitEscapedFields(""), (Fields{""}));
}

TEST(RegistryRecord, OnlyTheFourRootsAsWritten) {
    const struct {
        const char* text;
        std::optional<RegistryRoot> root;
    } cases[] = {
        {"HKCR", RegistryRoot::ClassesRoot}, {"HKCU", RegistryRoot::CurrentUser},
        {"HKLM", RegistryRoot::LocalMachine}, {"HKU", RegistryRoot::Users},
        {"hklm", std::nullopt},              {"Hklm", std::nullopt},
        {"HKEY_LOCAL_MACHINE", std::nullopt}, {"HKLM ", std::nullopt},
        {"HKCC", std::nullopt},              {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRegistryRoot(c.text), c.root);
    }
}

TEST(RegistryRecord, BinaryDataIsOneLowBytePerPiece) {
    const struct {
        const char* data;
        std::string bytes;
    } cases[] = {
        {"01 ff 7", Bytes({1, 255, 7})},
        {"01\tFF\r\n7\n0", Bytes({1, 255, 7, 0})},
        {"  a   b  ", Bytes({10, 11})},   // runs of separators make no empty pieces
        {"1ff 100", Bytes({255, 0})},     // only the low byte is kept
        {"123456789", Bytes({255})},      // saturates as strtoul does
        {"0x10 zz 3g", Bytes({16, 0, 3})},  // each piece read up to its first non-digit
        {"", ""},
        {" \t\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(BinaryValueBytes(c.data), c.bytes);
    }
}

TEST(RegistryRecord, DwordDataIsHexadecimalUpToTheFirstOtherCharacter) {
    const struct {
        const char* data;
        std::uint32_t value;
    } cases[] = {
        {"10", 16},         {"ffffffff", 4294967295u}, {"FFFFFFFF", 4294967295u},
        {"12g4", 0x12},     {"0x1A", 26},              {" 1a", 26},
        {"", 0},            {"xyz", 0},                {"100000000", 4294967295u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const std::string bytes = DwordValueBytes(c.data);
        ASSERT_EQ(bytes.size(), 4u);
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
        EXPECT_EQ(value, c.value) << "stored least significant byte first";
    }
}

TEST(RegistryRecord, TheTypeIsToldByItsFirstLetterInEitherCase) {
    const struct {
        const char* type;
        const char* data;
        std::optional<RegistryData> value;
    } cases[] = {
        {"s", "text", RegistryData{RegistryType::String, std::string("text", 5)}},
        {"S", "", RegistryData{RegistryType::String, std::string(1, '\0')}},
        {"String", "a b", RegistryData{RegistryType::String, std::string("a b", 4)}},
        {"d", "10", RegistryData{RegistryType::Dword, Bytes({16, 0, 0, 0})}},
        {"DWORD", "ffffffff", RegistryData{RegistryType::Dword, Bytes({255, 255, 255, 255})}},
        {"b", "01 ff 7", RegistryData{RegistryType::Binary, Bytes({1, 255, 7})}},
        {"Binary", "7", RegistryData{RegistryType::Binary, Bytes({7})}},
        {"x", "1", std::nullopt},
        {"multi", "1", std::nullopt},
        {" s", "1", std::nullopt},
        {"", "1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(EncodeRegistryValue(c.type, c.data), c.value);
    }
}

TEST(RegistryRecord, ValueErrorTextEndsWithTheDataAndNoQuote) {
    EXPECT_EQ(ValueErrorText("Software\\Maker", "Path", "S", "C:\\App"),
              "Cannot create value:key='Software\\Maker' value name='Path' value type='S' value='C:\\App");
    EXPECT_EQ(ValueErrorText("", "", "", ""), "Cannot create value:key='' value name='' value type='' value='");
}

TEST(RegistryRecord, FileTypeKeysParentFirstWithTheCommandKeyLoggedTwice) {
    const std::vector<FileTypeKey> keys =
        FileTypeKeys({".zdf", "Zentrik.Design", "Zentrik design", "\"C:\\App\\z.exe\" \"%1\"", "C:\\App\\z.exe", "2"});
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].subKey, ".zdf");
    EXPECT_EQ(keys[0].defaultValue, "Zentrik.Design");
    EXPECT_EQ(keys[0].logItems, (std::vector<std::string>{"HKCR,.zdf"}));
    EXPECT_EQ(keys[1].subKey, "Zentrik.Design");
    EXPECT_EQ(keys[1].defaultValue, "Zentrik design");
    EXPECT_EQ(keys[1].logItems, (std::vector<std::string>{"HKCR,Zentrik.Design"}));
    EXPECT_EQ(keys[2].subKey, "Zentrik.Design\\shell\\open\\command");
    EXPECT_EQ(keys[2].defaultValue, "\"C:\\App\\z.exe\" \"%1\"");
    EXPECT_EQ(keys[2].logItems,
              (std::vector<std::string>{"HKCR,Zentrik.Design\\shell", "HKCR,Zentrik.Design\\shell\\open",
                                        "HKCR,Zentrik.Design\\shell\\open\\command",
                                        "HKCR,Zentrik.Design\\shell\\open\\command"}));
    EXPECT_EQ(keys[3].subKey, "Zentrik.Design\\DefaultIcon");
    EXPECT_EQ(keys[3].defaultValue, "C:\\App\\z.exe,2");
    EXPECT_EQ(keys[3].logItems, (std::vector<std::string>{"HKCR,Zentrik.Design\\DefaultIcon"}));
}

TEST(RegistryRecord, FileTypeIconAndMissingFields) {
    const struct {
        const char* name;
        std::vector<std::string> fields;
        std::size_t keys;
        const char* icon;  // the DefaultIcon value, when there is one
    } cases[] = {
        {"icon without index", {".a", "A.File", "A", "a.exe", "a.ico", ""}, 4, "a.ico"},
        {"icon index 0", {".a", "A.File", "A", "a.exe", "a.ico", "0"}, 4, "a.ico,0"},
        {"index without icon", {".a", "A.File", "A", "a.exe", "", "3"}, 3, nullptr},
        {"four fields", {".a", "A.File", "A", "a.exe"}, 3, nullptr},
        {"two fields", {".a", "A.File"}, 3, nullptr},
        {"no type name: would write HKCR itself", {".a", "", "A", "a.exe"}, 0, nullptr},
        {"no extension", {"", "A.File", "A", "a.exe"}, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FileTypeKey> keys = FileTypeKeys(c.fields);
        ASSERT_EQ(keys.size(), c.keys);
        if (c.icon) {
            EXPECT_EQ(keys.back().defaultValue, c.icon);
        }
        if (c.keys == 3) {
            EXPECT_EQ(keys[2].defaultValue, c.fields.size() > 3 ? c.fields[3] : "");
        }
    }
}

}  // namespace
