#include "FileTypeAction.h"

#include <gtest/gtest.h>

#include "ActionTestFixture.h"
#include "RegistryAction.h"

namespace {

constexpr RegistryRoot kHkcr = RegistryRoot::ClassesRoot;

class FileTypeActionTest : public ActionTest {
protected:
    // The default value of a key below HKEY_CLASSES_ROOT; "<none>" when absent.
    std::string DefaultValue(const std::string& subKey) const {
        const FakeSystemCalls::Value* value = system_.FindValue(kHkcr, subKey, "");
        if (!value) return "<none>";
        EXPECT_EQ(value->type, RegistryType::String) << subKey;
        return value->data;
    }

    RegistryAction registry_{system_, log_, errors_};
    FileTypeAction fileTypes_{registry_};
};

TEST_F(FileTypeActionTest, WithIconEveryKeyWithoutTerminatingZeroInLogOrder) {
    fileTypes_.Apply(".zdf,Zentrik.Design,Zentrik design,\"C:\\App\\Zentrik.exe\" \"%1\",C:\\App\\Zentrik.exe,1");
    EXPECT_EQ(DefaultValue(".zdf"), "Zentrik.Design") << "stored without its terminating zero";
    EXPECT_EQ(DefaultValue("Zentrik.Design"), "Zentrik design");
    EXPECT_EQ(DefaultValue("Zentrik.Design\\shell\\open\\command"), "\"C:\\App\\Zentrik.exe\" \"%1\"");
    EXPECT_EQ(DefaultValue("Zentrik.Design\\DefaultIcon"), "C:\\App\\Zentrik.exe,1");
    // Added parent first, so the file lists subkeys before their parents
    // and the uninstaller deletes each key once it is empty.
    EXPECT_EQ(Logged("REGENTRY"), (Items{
                                      "HKCR,Zentrik.Design\\DefaultIcon",
                                      "HKCR,Zentrik.Design\\shell\\open\\command",
                                      "HKCR,Zentrik.Design\\shell\\open",
                                      "HKCR,Zentrik.Design\\shell",
                                      "HKCR,Zentrik.Design",
                                      "HKCR,.zdf",
                                  }));
    EXPECT_EQ(Logged("REGVALUES"), Items{});
    EXPECT_EQ(Errors(), Items{});

    for (const std::string& item : Logged("REGENTRY")) registry_.Remove(item);
    EXPECT_EQ(system_.KeyNames(), std::vector<std::string>{}) << "the logged keys remove the whole file type";
}

TEST_F(FileTypeActionTest, WithoutIconNoDefaultIconKey) {
    fileTypes_.Apply(".zdf,Zentrik.Design,Zentrik design,z.exe \"%1\",,3");
    EXPECT_FALSE(system_.HasKey(kHkcr, "Zentrik.Design\\DefaultIcon"));
    EXPECT_EQ(DefaultValue("Zentrik.Design\\shell\\open\\command"), "z.exe \"%1\"");
    EXPECT_EQ(Logged("REGENTRY"), (Items{
                                      "HKCR,Zentrik.Design\\shell\\open\\command",
                                      "HKCR,Zentrik.Design\\shell\\open",
                                      "HKCR,Zentrik.Design\\shell",
                                      "HKCR,Zentrik.Design",
                                      "HKCR,.zdf",
                                  }));
}

TEST_F(FileTypeActionTest, EscapedCommasAndAnExistingExtensionKey) {
    system_.AddKey(kHkcr, ".zdf");  // logged all the same: the file type is the product's
    fileTypes_.Apply(".zdf,Zentrik.Design,Designs&comma; cores,z.exe /a&comma;b \"%1\",z.ico");
    EXPECT_EQ(DefaultValue("Zentrik.Design"), "Designs, cores");
    EXPECT_EQ(DefaultValue("Zentrik.Design\\shell\\open\\command"), "z.exe /a,b \"%1\"");
    EXPECT_EQ(DefaultValue("Zentrik.Design\\DefaultIcon"), "z.ico");
    EXPECT_EQ(Logged("REGENTRY").back(), "HKCR,.zdf");
}

TEST_F(FileTypeActionTest, AKeyThatCannotBeCreatedEndsTheRecordSilently) {
    const struct {
        const char* failing;
        Items logged;
    } cases[] = {
        {".zdf", {}},
        {"Zentrik.Design", {"HKCR,.zdf"}},
        {"Zentrik.Design\\shell\\open\\command", {"HKCR,Zentrik.Design", "HKCR,.zdf"}},
        {"Zentrik.Design\\DefaultIcon",
         {"HKCR,Zentrik.Design\\shell\\open\\command", "HKCR,Zentrik.Design\\shell\\open",
          "HKCR,Zentrik.Design\\shell", "HKCR,Zentrik.Design", "HKCR,.zdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        ActionScene scene;
        RegistryAction registry(scene.system, scene.log, scene.errors);
        FileTypeAction fileTypes(registry);
        scene.system.Fail("CreateKey", c.failing, syserr::kAccessDenied);
        fileTypes.Apply(".zdf,Zentrik.Design,Zentrik design,z.exe,z.ico,0");
        EXPECT_EQ(scene.Logged("REGENTRY"), c.logged);
        EXPECT_FALSE(scene.system.HasKey(kHkcr, c.failing));
        EXPECT_EQ(scene.errors.Messages(), Items{});
    }
}

TEST_F(FileTypeActionTest, AnEmptyExtensionOrTypeNameLeavesTheRootAlone) {
    fileTypes_.Apply(",Zentrik.Design,Zentrik design,z.exe");
    fileTypes_.Apply(".zdf,,Zentrik design,z.exe");
    fileTypes_.Apply("");
    EXPECT_EQ(system_.Calls(), Items{});
    EXPECT_EQ(Logged("REGENTRY"), Items{});
}

}  // namespace
