#pragma once
// Resource ids of uninstall.exe.  The templates carry layout only: every
// text comes from setup.log when the window opens.

#define IDD_UNINSTALL_CONFIRM 101
#define IDD_UNINSTALL_PROGRESS 102
#define IDD_UNINSTALL_END 103

#define IDC_UNINSTALL_ICON 1001
#define IDC_UNINSTALL_TEXT 1002
#define IDC_UNINSTALL_PROGRESS 1003
#define IDC_UNINSTALL_STATUS 1004
#define IDC_UNINSTALL_LIST 1005
