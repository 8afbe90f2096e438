// The registry, file type, shortcut and INI actions on the real registry,
// shell and files of the test prefix, read back with the system's own calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ActionTestFixture.h"
#include "FileTypeAction.h"
#include "IniFileAction.h"
#include "ProgressDisplay.h"
#include "RegistryAction.h"
#include "ShortcutAction.h"
#include "SystemTestSupport.h"
#include "Win32SystemCalls.h"

namespace {

using RealScene = BasicActionScene<Win32SystemCalls>;

struct StoredValue {
    DWORD type = REG_NONE;
    std::string bytes;  // as many as the system says are stored
};

// A value read with RegQueryValueExA; none when it cannot be read.
std::optional<StoredValue> Query(HKEY root, const std::string& subKey, const char* name) {
    win::RegKey key;
    if (win::OpenRegKey(root, subKey.c_str(), KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    StoredValue value;
    char buffer[1024];
    DWORD size = sizeof buffer;
    if (RegQueryValueExA(key.get(), name, nullptr, &value.type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    value.bytes.assign(buffer, size);
    return value;
}

TEST(RegistryActionOnWindows, RecordsReadBackAsTheSystemStoresThem) {
    RealScene scene;
    RegistryAction registry(scene.system, scene.log, scene.errors);
    TestKey key(RegistryRoot::CurrentUser, HKEY_CURRENT_USER, "Software\\");
    const std::string sub = key.Sub("Zentrik");
    registry.Apply("key,HKCU," + sub);

    const struct {
        const char* name;  // as the record writes it
        const char* type;
        const char* data;
        const char* queried;  // the name RegQueryValueExA takes
        DWORD stored;
        std::string bytes;
    } cases[] = {
        {"Path", "S", "C:\\Program Files\\Zentrik", "Path", REG_SZ, std::string("C:\\Program Files\\Zentrik", 25)},
        {"(Default)", "String", "Zentrik", "", REG_SZ, std::string("Zentrik", 8)},
        {"Count", "d", "10", "Count", REG_DWORD, Bytes({16, 0, 0, 0})},
        {"All", "DWORD", "ffffffff", "All", REG_DWORD, Bytes({255, 255, 255, 255})},
        {"Bytes", "Binary", "01 ff 7", "Bytes", REG_BINARY, Bytes({1, 255, 7})},
        {"List", "s", "a&comma;b", "List", REG_SZ, std::string("a,b", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        registry.Apply("value,HKCU," + sub + "," + c.name + "," + c.type + "," + c.data);
        const std::optional<StoredValue> value = Query(HKEY_CURRENT_USER, sub, c.queried);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, c.stored);
        EXPECT_EQ(value->bytes, c.bytes);
        EXPECT_EQ(scene.Logged("REGVALUES").front(), "HKCU," + sub + "," + c.name);
    }
    registry.Apply("value,HKCU," + sub + ",Empty,S,");
    EXPECT_FALSE(Query(HKEY_CURRENT_USER, sub, "Empty")) << "empty data writes nothing";
    EXPECT_EQ(scene.Logged("REGVALUES").front(), "HKCU," + sub + ",Empty");

    registry.Apply("value,HKCU," + key.Sub("Missing") + ",Path,S,C:\\App");
    EXPECT_EQ(scene.errors.Messages(),
              Items{"Cannot create value:key='" + key.Sub("Missing") + "' value name='Path' value type='S' value='C:\\App"});
    EXPECT_FALSE(key.Exists(key.Sub("Missing"))) << "a value record makes no key";
    EXPECT_EQ(scene.Logged("REGENTRY"), Items{"HKCU," + sub});

    registry.Remove(scene.Logged("REGENTRY").front());
    EXPECT_FALSE(key.Exists(sub));
    EXPECT_TRUE(key.Exists(key.Name())) << "only the logged key goes";
}

TEST(RegistryActionOnWindows, AnExistingKeyIsLoggedOnlyInRegistrationMode) {
    TestKey key(RegistryRoot::LocalMachine, HKEY_LOCAL_MACHINE, "SOFTWARE\\");
    for (const RegistryAction::Mode mode : {RegistryAction::Mode::Normal, RegistryAction::Mode::Registration}) {
        SCOPED_TRACE(static_cast<int>(mode));
        RealScene scene;
        RegistryAction registry(scene.system, scene.log, scene.errors);
        registry.SetMode(mode);
        registry.Apply("key,HKLM," + key.Name());  // created by the first round, there in the second
        registry.Apply("key,HKLM," + key.Name());
        EXPECT_TRUE(key.Exists(key.Name()));
        EXPECT_EQ(scene.Logged("REGENTRY"), Items{"HKLM," + key.Name()});
        EXPECT_EQ(scene.errors.Messages(), Items{});
    }
    RealScene scene;
    RegistryAction registry(scene.system, scene.log, scene.errors);
    registry.Apply("key,HKLM," + key.Name());
    EXPECT_EQ(scene.Logged("REGENTRY"), Items{});
}

// A file type of a test's own below HKEY_CLASSES_ROOT, removed at its end.
class TestFileType {
public:
    TestFileType() : extension_(UniqueName(".zt")), type_(UniqueName("ZentrikTest.Design")) {}
    ~TestFileType() {
        SHDeleteKeyA(HKEY_CLASSES_ROOT, extension_.c_str());
        SHDeleteKeyA(HKEY_CLASSES_ROOT, type_.c_str());
    }
    const std::string& Extension() const { return extension_; }
    const std::string& Type() const { return type_; }

private:
    std::string extension_, type_;
};

TEST(FileTypeActionOnWindows, KeysReadBackAndAreLoggedParentFirst) {
    for (const bool icon : {true, false}) {
        SCOPED_TRACE(icon ? "with icon" : "without icon");
        RealScene scene;
        RegistryAction registry(scene.system, scene.log, scene.errors);
        FileTypeAction fileTypes(registry);
        TestFileType fileType;
        const std::string type = fileType.Type();
        fileTypes.Apply(fileType.Extension() + "," + type + ",Zentrik design,\"C:\\App\\Zentrik.exe\" \"%1\"," +
                        (icon ? "C:\\App\\Zentrik.exe,1" : ","));

        const struct {
            std::string subKey;
            std::string value;
        } keys[] = {
            {fileType.Extension(), type},
            {type, "Zentrik design"},
            {type + "\\shell\\open\\command", "\"C:\\App\\Zentrik.exe\" \"%1\""},
            {type + "\\DefaultIcon", "C:\\App\\Zentrik.exe,1"},
        };
        for (const auto& k : keys) {
            SCOPED_TRACE(k.subKey);
            const std::optional<StoredValue> value = Query(HKEY_CLASSES_ROOT, k.subKey, "");
            if (!icon && &k == &keys[3]) {
                EXPECT_FALSE(value);
                continue;
            }
            ASSERT_TRUE(value);
            EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
            // Written without the terminating zero; NT (and Wine) counts the
            // zero it finds right after the text, so it is stored all the same.
            EXPECT_EQ(value->bytes, k.value + '\0');
        }
        Items logged = {"HKCR," + type + "\\shell\\open\\command", "HKCR," + type + "\\shell\\open",
                        "HKCR," + type + "\\shell", "HKCR," + type, "HKCR," + fileType.Extension()};
        if (icon) logged.insert(logged.begin(), "HKCR," + type + "\\DefaultIcon");
        EXPECT_EQ(scene.Logged("REGENTRY"), logged);

        // Removed in the order the log lists them, every key is empty when
        // its turn comes.
        for (const std::string& item : scene.Logged("REGENTRY")) registry.Remove(item);
        EXPECT_FALSE(Query(HKEY_CLASSES_ROOT, fileType.Extension(), ""));
        win::RegKey gone;
        EXPECT_NE(win::OpenRegKey(HKEY_CLASSES_ROOT, type.c_str(), KEY_READ, &gone), ERROR_SUCCESS);
    }
}

class ShortcutActionOnWindows : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comInitialized_ = scene_.system.InitializeCom());  // for reading the shortcuts back
        SetupContext& context = setup_.Context();
        context.SetVariable("AppSCFolder", Path("Menu\\%OutputProgramGroup%"));
        context.SetVariable("OutputProgramGroup", "Orlenta");
        TestFolder::WriteBytes(scene_.folder.File("App.exe"), "program");
    }
    void TearDown() override {
        if (comInitialized_) scene_.system.UninitializeCom();
    }
    std::string Path(const std::string& name) const { return scene_.folder.Name() + "\\" + name; }
    void Apply(std::initializer_list<std::string> records) {
        NoProgressDisplay progress;
        ShortcutAction action(setup_.Context(), scene_.system, scene_.log, scene_.errors, progress);
        for (const std::string& record : records) action.Apply(record);
    }

    RealScene scene_;
    ScratchSetup setup_;
    bool comInitialized_ = false;
};

TEST_F(ShortcutActionOnWindows, LinksReadBackAndMissingFoldersAreMadeAndLogged) {
    const std::string app = Path("App.exe");
    Apply({"s,%AppSCFolder%\\Zentrik," + app + ",/open \"a b.zdf\"," + app + ",2,3," + scene_.folder.Name(),
           "s,%AppSCFolder%\\Bare," + app,
           "i,%AppSCFolder%\\Web Site,http://www.example.com/zentrik"});
    EXPECT_EQ(scene_.errors.Messages(), Items{});
    EXPECT_EQ(scene_.Logged("APPFOLDERS"), (Items{Path("Menu\\Orlenta"), Path("Menu")}));
    EXPECT_EQ(scene_.Logged("APPFILES"), (Items{Path("Menu\\Orlenta\\Web Site.url"), Path("Menu\\Orlenta\\Bare.lnk"),
                                                Path("Menu\\Orlenta\\Zentrik.lnk")}));

    std::optional<LinkContents> link = ReadShellLink(Path("Menu\\Orlenta\\Zentrik.lnk"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->target, app);
    EXPECT_EQ(link->arguments, "/open \"a b.zdf\"");
    EXPECT_EQ(link->iconFile, app);
    EXPECT_EQ(link->iconIndex, 2);
    EXPECT_EQ(link->showCommand, SW_SHOWMAXIMIZED);
    EXPECT_EQ(link->workingDirectory, scene_.folder.Name());

    link = ReadShellLink(Path("Menu\\Orlenta\\Bare.lnk"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->target, app);
    EXPECT_EQ(link->arguments, "");
    EXPECT_EQ(link->iconFile, "");
    EXPECT_EQ(link->showCommand, SW_SHOWNORMAL);
    EXPECT_EQ(link->workingDirectory, "");

    EXPECT_EQ(ReadInternetShortcut(Path("Menu\\Orlenta\\Web Site.url")),
              std::optional<std::string>("http://www.example.com/zentrik"));
}

TEST_F(ShortcutActionOnWindows, FoldersAndSavesTheSystemRefuseAreReported) {
    const char drive = UnusedDriveLetter();
    ASSERT_NE(drive, 0) << "every letter is taken";
    const std::string missing = std::string(1, drive) + ":\\Menu";
    TestFolder::WriteBytes(scene_.folder.File("Taken"), "a file where the folder would go");
    Apply({"s," + missing + "\\Zentrik," + Path("App.exe"), "w," + Path("Taken\\Site") + ",http://x.example/"});
    EXPECT_EQ(scene_.errors.Messages(),
              (Items{"can't make dir for shortcut:" + missing, "can't save shortcut:" + missing + "\\Zentrik.lnk",
                     "can't make dir for shortcut:" + Path("Taken"), "can't save shortcut:" + Path("Taken\\Site.url")}));
    EXPECT_EQ(scene_.Logged("APPFILES"), Items{});
    EXPECT_EQ(scene_.Logged("APPFOLDERS"), Items{});
}

TEST(IniFileActionOnWindows, EntriesLandInTheNamedFileOrTheWindowsFolder) {
    TestFolder folder;
    Win32SystemCalls system;
    IniFileAction ini(system);
    const std::string bare = UniqueName("zentrik") + ".ini";
    char windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryA(windows, sizeof windows), 0u);
    const std::string landed = std::string(windows) + "\\" + bare;
    const std::string named = folder.Name() + "\\app.ini";

    ini.Apply(bare + ",Settings,Units,mm,cm");
    ini.Apply(named + ",Paths,Designs,C:\\Designs");
    ini.Apply(",Settings,Units,in");
    EXPECT_EQ(TestFolder::ReadBytes(landed), "[Settings]\r\nUnits=mm\r\n");
    EXPECT_EQ(TestFolder::ReadBytes(named), "[Paths]\r\nDesigns=C:\\Designs\r\n");
    EXPECT_EQ(system.DeleteFile(landed), syserr::kOk);
}

}  // namespace
