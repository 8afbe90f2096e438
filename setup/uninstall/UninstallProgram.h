#pragma once
// uninstall.exe from its start to its end.
//
// The original (what the user or a script starts, in the installation
// folder) reads setup.log beside itself, asks the question (unless silent)
// and hands the removal to a copy of itself in the temporary folder, whose
// exit code it returns.  The copy runs the BeforeUninstall program, removes
// the installation with a progress window (unless silent), reports its exit
// code to the original, waits for the original to end, deletes the
// original's file, the log and the folders that held them, shows the end
// message (unless silent), and schedules its own file's deletion for the
// next restart.  Where no copy can be made, the original removes by itself
// and its own file and folder go at the next restart.
//
// A silent run that does not end with 0 writes what happened to
// uninstall.log in the temporary folder (SilentReport).

// Runs the uninstaller for the whole command line (the program's name
// first); returns the exit code, an UninstallExit.
int RunUninstaller(const char* commandLine);
