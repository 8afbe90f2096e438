#pragma once
// For tests: a setup folder of the test's own (Setup.ini, English.dat and
// an empty setup.zip, CR LF line ends) and the SetupContext loaded from it.

#include <memory>
#include <string>

#include "SetupContext.h"
#include "TestFolder.h"

class ContextFixture {
public:
    // `setupIni` and `english` are the files' lines joined by "\n"; each
    // line end becomes CR LF.
    ContextFixture(const std::string& setupIni, const std::string& english) {
        TestFolder::WriteBytes(folder_.File("Setup.ini"), CrLf(setupIni));
        TestFolder::WriteBytes(folder_.File("English.dat"), CrLf(english));
        TestFolder::WriteBytes(folder_.File("setup.zip"), "");
        SystemFacts facts;
        facts.programFile = folder_.File("setup.exe").string();
        context_ = std::make_unique<SetupContext>(facts, folder_.File("setup.zip").string());
    }

    SetupContext& context() { return *context_; }

    static std::string CrLf(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    }

private:
    TestFolder folder_;
    std::unique_ptr<SetupContext> context_;
};
