// Resource ids of the lobby program: dialog templates and their controls.
#pragma once

#define IDD_MAIN 102
#define IDI_APP 128
#define IDD_TOP 129
#define IDD_LEFT 130
#define IDD_MID 131
#define IDD_RIGHT 132
#define IDD_LOGIN 133
#define IDD_BROWSER 135
#define IDD_WEB 143
#define IDD_MESSAGE 146
#define IDD_CARTOON 147
#define IDD_POPMSG 152
#define IDD_LOGIN_TOP 154

#define IDC_USER 1001
#define IDC_PASS 1002
#define IDC_STATUS 1012
#define IDC_REMEMBER 1013
#define IDC_COUNTDOWN 1020
#define IDC_POP_CLOSE 1028
#define IDC_LINK_REGISTER 1029
#define IDC_LINK_FINDPASS 1030
#define IDC_TOP_ALI 1030
#define IDC_TOP_VESK 1031
#define IDC_TOP_CLOSE 1032
#define IDC_LINE_AUTO 1033
#define IDC_LINE_TIETONG 1034
#define IDC_LINE_DIANXIN 1035
#define IDC_LINE_WANGTONG 1036
