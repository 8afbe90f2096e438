// uninstall.exe: removes the installation whose setup.log lies beside it.
// The command line, the exit codes and the whole run: UninstallArgs.h,
// UninstallResult.h, UninstallProgram.h.
#include <windows.h>

#include <exception>
#include <string>

#include "Exceptions.h"
#include "Thread.h"
#include "UninstallArgs.h"
#include "UninstallProgram.h"
#include "UninstallResult.h"

namespace {

// A failure of the system outside any single item: the run cannot go on.
int Stopped(const std::string& reason) {
    if (!ParseUninstallArgs(GetCommandLineA()).silent) {
        const std::string text = "The removal stopped: " + reason;
        MessageBoxA(nullptr, text.c_str(), "Uninstall", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    }
    return static_cast<int>(UninstallExit::kNoResult);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        return RunUninstaller(GetCommandLineA());
    } catch (const WinException& error) {
        return Stopped(error.Message());
    } catch (const FileException& error) {
        return Stopped(error.FileName() + ": " + error.Text());
    } catch (const thread::GenericError& error) {
        return Stopped(error.Message());
    } catch (const std::exception& error) {
        return Stopped(error.what());
    } catch (...) {
        return Stopped("unknown error");
    }
}
