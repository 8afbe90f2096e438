// Resource identifiers of setup.exe: dialog templates, controls, the wizard
// picture and the icon (read by the resource compiler too).  The numbers are
// those publishers' dialog layouts and the language files refer to.
#pragma once

// Icon and bitmap.
#define IDI_SETUP 107
#define IDB_WIZARD 134

// Dialog templates.
#define IDD_EXIT_SETUP 129
#define IDD_WELCOME 130
#define IDD_LICENSE 131
#define IDD_README 135
#define IDD_TARGET_DIRECTORY 136
#define IDD_PROGRAM_GROUP 137
#define IDD_START 138
#define IDD_FINISH 139
#define IDD_USER_INFO 143
#define IDD_PROCESS 144
#define IDD_LANGUAGE 145
#define IDD_REINSTALL 159

// Controls.  Cancel is the system's IDCANCEL (2), the license page's Yes
// and No are IDYES (6) and IDNO (7).
#define IDC_BACK 1000
#define IDC_EXIT 1001
#define IDC_NEXT 1003
#define IDC_EDIT 1005
#define IDC_BROWSE 1006
#define IDC_STATIC1 1009
#define IDC_STATIC2 1010
#define IDC_STATIC3 1011
#define IDC_STATIC4 1012
#define IDC_REQUIRED_LABEL 1013
#define IDC_AVAILABLE_LABEL 1015
#define IDC_LIST 1017
#define IDC_FINISH 1018
#define IDC_CHECK_README 1020
#define IDC_CHECK_APPLICATION 1021
#define IDC_EDIT2 1030
#define IDC_EDIT3 1031
#define IDC_PROGRESS_OVERALL 1032
#define IDC_STATUS 1033
#define IDC_PROGRESS_SECTION 1034
#define IDC_REQUIRED_SPACE 1037
#define IDC_AVAILABLE_SPACE 1038
#define IDC_PICTURE 1040
#define IDC_REINSTALL_CANCEL 1056
#define IDC_REINSTALL_YES 1059
#define IDC_REINSTALL_NO 1060
