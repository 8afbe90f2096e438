#pragma once
// A program the installer starts: the before-install and after-install
// programs of the RUNAPPS section.  This part holds the fields of the command
// record; starting the program belongs to the system layer.

#include <string>

// A command record is seven comma-separated fields:
//   path, parameters, working directory, show command, an unused number,
//   no-wait flag, an unused text.
// Command records have no "&comma;" escape: a comma always separates.  Fields
// the record lacks are empty or 0.  Numbers are read like atoi (leading white
// space and sign, up to the first non-digit; 0 when there is none) and held
// to the range of int.  Texts are kept exactly, blanks included.
struct ProgramRunner {
    std::string path;              // program, document or URL
    std::string parameters;
    std::string workingDirectory;  // empty: the installer's current directory
    int showCommand = 0;           // a ShowWindow value; 0 hides the window
    int unusedNumber = 0;          // carried by the record, never used
    bool noWait = false;           // the flag field is non-zero: do not wait
    std::string unusedText;        // the seventh field; later fields are ignored

    // The fields of one command record, variables already expanded.
    static ProgramRunner Parse(const std::string& record);
};
