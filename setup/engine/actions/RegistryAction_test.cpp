#include "RegistryAction.h"

#include <gtest/gtest.h>

#include "ActionTestFixture.h"

namespace {

constexpr RegistryRoot kHklm = RegistryRoot::LocalMachine;
const char kMaker[] = "Software\\Orlenta\\Zentrik";

class RegistryActionTest : public ActionTest {
protected:
    RegistryAction registry_{system_, log_, errors_};
};

TEST_F(RegistryActionTest, ValuesAreStoredByTheFirstLetterOfTheirType) {
    const struct {
        const char* type;
        const char* data;
        RegistryType stored;
        std::string bytes;
    } cases[] = {
        {"S", "C:\\Program Files\\Zentrik", RegistryType::String, std::string("C:\\Program Files\\Zentrik", 25)},
        {"s", "x", RegistryType::String, std::string("x", 2)},
        {"String", "x", RegistryType::String, std::string("x", 2)},
        {"d", "10", RegistryType::Dword, Bytes({16, 0, 0, 0})},
        {"DWORD", "ffffffff", RegistryType::Dword, Bytes({255, 255, 255, 255})},
        {"D", "7fz", RegistryType::Dword, Bytes({127, 0, 0, 0})},
        {"b", "01 ff 7", RegistryType::Binary, Bytes({1, 255, 7})},
        {"Binary", "01\tff\r\n7", RegistryType::Binary, Bytes({1, 255, 7})},
    };
    system_.AddKey(kHklm, kMaker);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.data);
        const std::string name = std::string("v") + c.type;
        registry_.Apply(std::string("value,HKLM,") + kMaker + "," + name + "," + c.type + "," + c.data);
        const FakeSystemCalls::Value* value = system_.FindValue(kHklm, kMaker, name);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->type, c.stored);
        EXPECT_EQ(value->data, c.bytes);
        EXPECT_EQ(Logged("REGVALUES").front(), std::string("HKLM,") + kMaker + "," + name);
    }
    EXPECT_EQ(Errors(), Items{});
    EXPECT_EQ(Logged("REGENTRY"), Items{}) << "a value record logs no key";
}

TEST_F(RegistryActionTest, EmptyTypeOrDataWritesNothingYetSucceeds) {
    system_.AddKey(kHklm, kMaker);
    registry_.Apply(std::string("value,HKLM,") + kMaker + ",NoData,S,");
    registry_.Apply(std::string("value,HKLM,") + kMaker + ",NoType,,1");
    registry_.Apply(std::string("value,HKLM,") + kMaker + ",Short");  // type and data missing
    for (const char* name : {"NoData", "NoType", "Short"}) EXPECT_EQ(system_.FindValue(kHklm, kMaker, name), nullptr);
    EXPECT_EQ(Logged("REGVALUES"), (Items{std::string("HKLM,") + kMaker + ",Short",
                                          std::string("HKLM,") + kMaker + ",NoType",
                                          std::string("HKLM,") + kMaker + ",NoData"}));
    EXPECT_EQ(Errors(), Items{});
}

TEST_F(RegistryActionTest, DefaultNameSetsTheDefaultValueAndIsLoggedAsWritten) {
    system_.AddKey(kHklm, kMaker);
    registry_.Apply(std::string("value,HKLM,") + kMaker + ",(Default),S,Zentrik");
    registry_.Apply(std::string("value,HKLM,") + kMaker + ",(default),S,other");  // only the exact name
    ASSERT_NE(system_.FindValue(kHklm, kMaker, ""), nullptr);
    EXPECT_EQ(system_.FindValue(kHklm, kMaker, "")->data, std::string("Zentrik", 8));
    ASSERT_NE(system_.FindValue(kHklm, kMaker, "(default)"), nullptr);
    EXPECT_EQ(Logged("REGVALUES"), (Items{std::string("HKLM,") + kMaker + ",(default)",
                                          std::string("HKLM,") + kMaker + ",(Default)"}));
}

TEST_F(RegistryActionTest, KeysAreLoggedWhenCreatedOrInRegistrationMode) {
    const struct {
        const char* name;
        bool existed;
        RegistryAction::Mode mode;
        bool logged;
    } cases[] = {
        {"new, normal", false, RegistryAction::Mode::Normal, true},
        {"existing, normal: left in place by the uninstaller", true, RegistryAction::Mode::Normal, false},
        {"new, registration", false, RegistryAction::Mode::Registration, true},
        {"existing, registration", true, RegistryAction::Mode::Registration, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActionScene scene;
        FakeSystemCalls& system = scene.system;
        RegistryAction registry(system, scene.log, scene.errors);
        registry.SetMode(c.mode);
        if (c.existed) system.AddKey(kHklm, kMaker);
        registry.Apply(std::string("key,HKLM,") + kMaker);
        EXPECT_TRUE(system.HasKey(kHklm, kMaker));
        EXPECT_EQ(scene.Logged("REGENTRY"), c.logged ? Items{std::string("HKLM,") + kMaker} : Items{});
        EXPECT_EQ(scene.errors.Messages(), Items{});
    }
}

TEST_F(RegistryActionTest, TheUninstallRegistrationGoesWithTheProduct) {
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zentrik";
    system_.AddKey(kHklm, key);  // left over from an earlier installation
    registry_.SetMode(RegistryAction::Mode::Registration);
    registry_.Apply("key,HKLM," + key);
    registry_.Apply("value,HKLM," + key + ",DisplayName,S,Zentrik 3.0.1");
    registry_.Apply("value,HKLM," + key + ",UninstallString,S,\"C:\\Program Files\\Zentrik\\uninstall.exe\"");
    EXPECT_EQ(system_.FindValue(kHklm, key, "UninstallString")->data,
              std::string("\"C:\\Program Files\\Zentrik\\uninstall.exe\"") + '\0');
    EXPECT_EQ(Logged("REGENTRY"), Items{"HKLM," + key});
    registry_.Remove(Logged("REGENTRY").front());
    EXPECT_FALSE(system_.HasKey(kHklm, key));
}

TEST_F(RegistryActionTest, EachFailureHasItsMessageAndLogsNothing) {
    const struct {
        const char* name;
        const char* failCall;  // made to fail for its subkey
        const char* failKey;
        std::string record;
        std::string message;
    } cases[] = {
        {"lower-case root", nullptr, "", "key,hklm,Software\\X", "Invalid major key:hklm"},
        {"long root name", nullptr, "", "value,HKEY_LOCAL_MACHINE,Software\\X,n,S,1",
         "Invalid major key:HKEY_LOCAL_MACHINE"},
        {"root before record type", nullptr, "", "keys,HKXX,Software\\X", "Invalid major key:HKXX"},
        {"no root", nullptr, "", "key", "Invalid major key:"},
        {"record type", nullptr, "", "keys,HKLM,Software\\X", "Invalid record type(need key or value):keys"},
        {"record type case", nullptr, "", "Key,HKLM,Software\\X", "Invalid record type(need key or value):Key"},
        {"key refused", "CreateKey", "Software\\X", "key,HKLM,Software\\X", "Cannot create key:Software\\X"},
        {"value without its key", nullptr, "", "value,HKLM,Software\\Missing,Path,S,C:\\App",
         "Cannot create value:key='Software\\Missing' value name='Path' value type='S' value='C:\\App"},
        {"empty data without its key", nullptr, "", "value,HKLM,Software\\Missing,Path,S,",
         "Cannot create value:key='Software\\Missing' value name='Path' value type='S' value='"},
        {"other type letter", nullptr, "", "value,HKLM,Software\\Orlenta\\Zentrik,n,Multi,a b",
         "Cannot create value:key='Software\\Orlenta\\Zentrik' value name='n' value type='Multi' value='a b"},
        {"write refused", "SetValue", "Software\\Orlenta\\Zentrik",
         "value,HKLM,Software\\Orlenta\\Zentrik,(Default),DWORD,10",
         "Cannot create value:key='Software\\Orlenta\\Zentrik' value name='(Default)' value type='DWORD' value='10"},
        {"escaped fields in the message", nullptr, "", "value,HKLM,Software\\A&comma;B,n&comma;m,s,x&comma;y",
         "Cannot create value:key='Software\\A,B' value name='n,m' value type='s' value='x,y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActionScene scene;
        FakeSystemCalls& system = scene.system;
        RegistryAction registry(system, scene.log, scene.errors);
        registry.SetMode(RegistryAction::Mode::Registration);
        system.AddKey(kHklm, kMaker);
        if (c.failCall) system.Fail(c.failCall, c.failKey, syserr::kAccessDenied);
        registry.Apply(c.record);
        EXPECT_EQ(scene.errors.Messages(), Items{c.message});
        EXPECT_EQ(scene.Logged("REGENTRY"), Items{});
        EXPECT_EQ(scene.Logged("REGVALUES"), Items{});
    }
}

TEST_F(RegistryActionTest, EscapedCommasInEveryField) {
    registry_.Apply("key,HKCU,Software\\Orlenta&comma; Inc.");
    registry_.Apply("value,HKCU,Software\\Orlenta&comma; Inc.,Units&comma;Size,S,mm&comma;cm");
    const FakeSystemCalls::Value* value =
        system_.FindValue(RegistryRoot::CurrentUser, "Software\\Orlenta, Inc.", "Units,Size");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->data, std::string("mm,cm", 6));
    EXPECT_EQ(Logged("REGENTRY"), Items{"HKCU,Software\\Orlenta, Inc."});
    EXPECT_EQ(Logged("REGVALUES"), Items{"HKCU,Software\\Orlenta, Inc.,Units,Size"});
}

TEST_F(RegistryActionTest, RemoveDeletesTheLoggedKeyOfAKnownRootOnly) {
    const struct {
        const char* item;
        const char* deleted;  // the DeleteKey call expected, if any
    } cases[] = {
        {"HKLM,Software\\Orlenta\\Zentrik", "DeleteKey Software\\Orlenta\\Zentrik"},
        {"HKCU,Software\\A,B", "DeleteKey Software\\A,B"},  // a subkey with a comma
        {"hklm,Software\\Orlenta\\Zentrik", nullptr},
        {"HKEY_LOCAL_MACHINE,Software\\Orlenta\\Zentrik", nullptr},
        {"HKLM,", nullptr},  // the root itself
        {"HKLM,\\", nullptr},
        {"HKLM", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        FakeSystemCalls system;
        RegistryAction registry(system, log_, errors_);
        system.AddKey(kHklm, kMaker);
        system.AddKey(RegistryRoot::CurrentUser, "Software\\A,B");
        registry.Remove(c.item);
        EXPECT_EQ(system.Calls(), c.deleted ? Items{c.deleted} : Items{});
    }
    // A key that still has subkeys stays; its subkeys go first, as the log lists them.
    system_.AddKey(kHklm, kMaker);
    registry_.Remove("HKLM,Software\\Orlenta");
    EXPECT_TRUE(system_.HasKey(kHklm, "Software\\Orlenta"));
    registry_.Remove("HKLM,Software\\Orlenta\\Zentrik");
    registry_.Remove("HKLM,Software\\Orlenta");
    EXPECT_FALSE(system_.HasKey(kHklm, "Software\\Orlenta"));
    EXPECT_EQ(Errors(), Items{});
}

}  // namespace
