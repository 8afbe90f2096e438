// The dialog framework under Wine, with the exit confirmation's template:
// results, the messages a controller hears, and exceptions, which must end
// the dialog and come out of RunDialog after the modal loop.
#include "DialogController.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "SetupContext.h"
#include "resource.h"

namespace {

// A controller whose operations do what the test says.
struct Script {
    std::function<bool(HWND)> init = [](HWND) { return true; };
    std::function<bool(HWND, int, int)> command = [](HWND, int, int) { return false; };
    int destroyed = 0;  // controllers deleted
};

class ScriptedController : public DialogController {
public:
    ScriptedController(SetupContext& context, HWND dialog, Script& script)
        : DialogController(context, dialog), script_(script) {}
    ~ScriptedController() override { ++script_.destroyed; }
    bool OnInitDialog(HWND dialog) override { return script_.init(dialog); }
    bool OnCommand(HWND dialog, int id, int code) override { return script_.command(dialog, id, code); }

private:
    Script& script_;
};

class ScriptedFactory : public DialogFactory {
public:
    ScriptedFactory(SetupContext& context, Script& script, bool failToCreate = false)
        : DialogFactory(context), script_(script), failToCreate_(failToCreate) {}
    std::unique_ptr<DialogController> Create(HWND dialog) override {
        if (failToCreate_) throw std::runtime_error("create");
        return std::make_unique<ScriptedController>(Context(), dialog, script_);
    }

private:
    Script& script_;
    bool failToCreate_;
};

class DialogControllerTest : public testing::Test {
protected:
    void SetUp() override {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no X display for Wine (DISPLAY is not set); run under xvfb-run";
        SystemFacts facts;
        facts.programFile = "testdata\\setup.exe";
        context_ = std::make_unique<SetupContext>(facts, "testdata\\Setup.ini");
    }

    // Runs the exit confirmation's template with the script's controller.
    INT_PTR Run(Script& script, bool failToCreate = false) {
        ScriptedFactory factory(*context_, script, failToCreate);
        return RunDialog(IDD_EXIT_SETUP, nullptr, factory);
    }

    std::unique_ptr<SetupContext> context_;
};

TEST_F(DialogControllerTest, TheDialogEndsWithTheResultItsControllerGives) {
    Script script;
    script.init = [](HWND dialog) {
        EndDialog(dialog, 1028);
        return true;
    };
    EXPECT_EQ(Run(script), 1028);
    EXPECT_EQ(script.destroyed, 1);
}

TEST_F(DialogControllerTest, CommandsAndMessagesFromWmUserReachOnCommandButTheDialogManagersDoNot) {
    Script script;
    script.init = [](HWND dialog) {
        // A new default button must not read as a click on it.
        PostMessageA(dialog, DM_SETDEFID, IDC_EXIT, 0);
        PostMessageA(dialog, WM_USER + 100, MAKEWPARAM(7, 3), 0);
        return true;
    };
    script.command = [](HWND dialog, int id, int code) {
        EndDialog(dialog, id * 10 + code);
        return true;
    };
    EXPECT_EQ(Run(script), 73);

    script.init = [](HWND dialog) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_BACK, BN_CLICKED), 0);
        return true;
    };
    EXPECT_EQ(Run(script), IDC_BACK * 10 + BN_CLICKED);
    EXPECT_EQ(script.destroyed, 2);
}

TEST_F(DialogControllerTest, AnExceptionEndsTheDialogAndLeavesRunDialog) {
    struct Case {
        const char* where;
        bool failToCreate;
        std::function<bool(HWND)> init;
        int destroyed;
    } cases[] = {
        {"creating the controller", true, nullptr, 0},
        {"initialising", false, [](HWND) -> bool { throw std::runtime_error("initialising"); }, 1},
        {"handling a command", false,
         [](HWND dialog) {
             PostMessageA(dialog, WM_COMMAND, 42, 0);
             return true;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Script script;
        if (c.init) script.init = c.init;
        script.command = [](HWND, int id, int) -> bool {
            if (id == 42) throw std::runtime_error("handling a command");
            return false;
        };
        try {
            Run(script, c.failToCreate);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.failToCreate ? "create" : c.where);
        }
        EXPECT_EQ(script.destroyed, c.destroyed) << "the controller goes with its dialog";
    }
}

TEST_F(DialogControllerTest, AnExceptionInANestedDialogEndsBothAndIsThrownOnce) {
    Script inner;
    inner.init = [](HWND) -> bool { throw std::runtime_error("inner"); };
    Script outer;
    outer.init = [](HWND dialog) {
        PostMessageA(dialog, WM_COMMAND, 43, 0);
        return true;
    };
    outer.command = [&](HWND dialog, int id, int) {
        if (id != 43) return false;
        ScriptedFactory factory(*context_, inner);
        RunDialog(IDD_EXIT_SETUP, dialog, factory);
        ADD_FAILURE() << "the inner dialog's exception did not come out of its RunDialog";
        return true;
    };
    EXPECT_THROW(
        {
            try {
                Run(outer);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "inner");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(inner.destroyed, 1);
    EXPECT_EQ(outer.destroyed, 1);
}

TEST_F(DialogControllerTest, ATemplateThatIsNotThereGivesMinusOne) {
    Script script;
    ScriptedFactory factory(*context_, script);
    EXPECT_EQ(RunDialog(9999, nullptr, factory), -1);
    EXPECT_EQ(script.destroyed, 0);
}

}  // namespace
