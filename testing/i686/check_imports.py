#!/usr/bin/env python3
"""Checks that programs import no system function that Windows XP lacks:
Windows refuses to start a program whose imports its DLLs cannot satisfy,
and the i686 programs are for Windows 95 to XP.  Wine has every function,
so only the import tables can tell.

    check_imports.py OBJDUMP PROGRAM.exe...

The list holds the functions of later systems that compilers' runtimes and
common code pull in, and the two that Windows XP itself added.  Exits 0
when no program imports any of them, 1 listing each one that does.
"""
import subprocess
import sys

LATER_THAN_XP = {
    "KERNEL32.dll": {
        # Windows Vista and later
        "GetTickCount64", "GetErrorMode", "GetCurrentProcessorNumber", "CancelIoEx",
        "InitializeConditionVariable", "SleepConditionVariableCS", "SleepConditionVariableSRW",
        "WakeConditionVariable", "WakeAllConditionVariable",
        "InitializeSRWLock", "AcquireSRWLockExclusive", "AcquireSRWLockShared",
        "ReleaseSRWLockExclusive", "ReleaseSRWLockShared",
        "TryAcquireSRWLockExclusive", "TryAcquireSRWLockShared",
        "InitOnceExecuteOnce", "InitOnceBeginInitialize", "InitOnceComplete",
        "InitializeCriticalSectionEx", "CreateEventExA", "CreateEventExW", "CreateMutexExA",
        "CreateMutexExW", "CreateSemaphoreExA", "CreateSemaphoreExW",
        "FlsAlloc", "FlsFree", "FlsGetValue", "FlsSetValue",
        "GetFileInformationByHandleEx", "SetFileInformationByHandle",
        "GetFinalPathNameByHandleA", "GetFinalPathNameByHandleW",
        "CreateSymbolicLinkA", "CreateSymbolicLinkW",
        "QueryFullProcessImageNameA", "QueryFullProcessImageNameW",
        "GetLocaleInfoEx", "LCMapStringEx", "CompareStringEx", "GetUserDefaultLocaleName",
        "LocaleNameToLCID",
        # Windows 8 and 10
        "GetSystemTimePreciseAsFileTime", "SetThreadDescription", "GetThreadDescription",
        # Windows XP itself: missing on every earlier target
        "AddVectoredExceptionHandler", "RemoveVectoredExceptionHandler",
    },
    "ADVAPI32.dll": {"RegGetValueA", "RegGetValueW", "RegDeleteTreeA", "RegDeleteTreeW"},
    "SHELL32.dll": {"SHGetKnownFolderPath"},
    "COMCTL32.dll": {"TaskDialog", "TaskDialogIndirect"},
}


def imports(objdump, program):
    """(DLL, function) pairs of the program's import table."""
    text = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True).stdout
    pairs, dll = [], None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("DLL Name:"):
            dll = line.split(":", 1)[1].strip()
        elif line.startswith(("There is", "PE File", "The Function")):
            dll = None  # the import tables have ended
        elif dll:
            fields = line.split()  # vma, hint, name
            if len(fields) == 3 and all(c in "0123456789abcdef" for c in fields[0]) and fields[1].isdigit():
                pairs.append((dll, fields[2]))
    return pairs


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    objdump, programs = sys.argv[1], sys.argv[2:]
    later = {dll.lower(): names for dll, names in LATER_THAN_XP.items()}
    problems = []
    for program in programs:
        found = imports(objdump, program)
        if not found:
            problems.append(f"{program}: no import table found")
        for dll, name in found:
            if name in later.get(dll.lower(), ()):
                problems.append(f"{program}: {dll} {name}")
    if problems:
        print("Imports that Windows XP or an earlier target lacks (the program would not start there):")
        for problem in problems:
            print("  " + problem)
        return 1
    print(f"{len(programs)} programs import nothing that Windows XP lacks")
    return 0


if __name__ == "__main__":
    sys.exit(main())
