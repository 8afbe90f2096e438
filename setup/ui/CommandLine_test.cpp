/*
 * Checks that switches match without regard to case, how "-d" takes its argument, and that
 * SourceDir falls back to the program folder. The cases table lists arguments with the imitation
 * flag and source directory each must produce.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include "ContextFixture.h"

namespace {

TEST(ParseCommandLine, SwitchesWithoutRegardToCase) {
    struct Case {
        std::vector<std::string> arguments;
        bool imitation;
        std::optional<std::string> sourceDir;
    } cases[] = {
        {{}, false, std::nullopt},
        {{"-i"}, true, std::nullopt},
        {{"-I"}, true, std::nullopt},
        {{"-s"}, false, std::nullopt},
        {{"-S", "-i"}, true, std::nullopt},
        {{"-d", "D:\\Disk1"}, false, "D:\\Disk1"},
        {{"-D", "D:\\Disk 1"}, false, "D:\\Disk 1"},
        {{"-d"}, false, std::nullopt},                       // last: nothing
        {{"-d", "-i"}, false, "-i"},                         // the next argument whatever it is
        {{"-d", "A", "-d", "B", "-d"}, false, "B"},
        {{"/i", "-ii", "i", "--d", "x"}, false, std::nullopt},  // anything else is ignored
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& a : c.arguments) trace += a + " ";
        SCOPED_TRACE(trace);
        const CommandLineOptions options = ParseCommandLine(c.arguments);
        EXPECT_EQ(options.imitation, c.imitation);
        EXPECT_EQ(options.sourceDir, c.sourceDir);
    }
}

TEST(ApplyCommandLine, SourceDirIsTheProgramsFolderUnlessGiven) {
    ContextFixture fixture("[SETUP_INFO]\nSetupType=0\n", "[STRINGS]\n");
    // One context receives all three calls. Each call sets SourceDir again from its own program
    // folder, and Imitation only ever changes when -i appears.
    SetupContext& context = fixture.context();

    ApplyCommandLine(context, "C:\\Disk1", ParseCommandLine({"-s"}));
    EXPECT_EQ(context.GetVariable("SourceDir"), "C:\\Disk1");
    // "-s" changes nothing, and Imitation is set only for -i, so it stays empty.
    EXPECT_EQ(context.GetVariable("Imitation"), "");

    ApplyCommandLine(context, "C:\\Disk1", ParseCommandLine({"-I", "-D", "E:\\From Here"}));
    EXPECT_EQ(context.GetVariable("SourceDir"), "E:\\From Here");
    EXPECT_TRUE(context.GetBoolVariable("Imitation"));

    ApplyCommandLine(context, "C:", ParseCommandLine({"-d"}));
    EXPECT_EQ(context.GetVariable("SourceDir"), "C:") << "a -d without a folder changes nothing";
}

}  // namespace
