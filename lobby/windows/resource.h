// Resource ids of the lobby program: dialog templates and their controls.
#pragma once

// Dialog templates are one resource type and share one number space, so the IDD_ values in the
// whole header have to differ from each other.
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
#define IDD_FACESEL 148
#define IDD_POPMSG 152
#define IDD_LOGIN_TOP 154

// Control ids need to differ only inside one parent window, so numbers repeat between groups: 1030
// is both IDC_LINK_FINDPASS and IDC_TOP_ALI. Ask GetDlgItem of the right parent. The tests' LogIn
// uses 1001 and 1002 as plain numbers, so a change here has to be made there too.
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

// The right pane (room chat and player list).
#define IDC_RIGHT_CHAT 1016
#define IDC_RIGHT_PLAYERS 1017
#define IDC_RIGHT_INPUT 1018
#define IDC_RIGHT_SEND 1019
#define IDC_RIGHT_FACES 1020
#define IDC_RIGHT_COLOR 1021
#define IDC_RIGHT_CLEAR 1022
// Web pages and the top bar.
#define IDR_HTML_BROWSER 103
#define IDR_HTML_WEB 106
#define IDD_ORDER_WEB 151
#define IDD_ADV_WEB 155

#define IDC_BAR_MAIN 1008
#define IDC_BAR_BBS 1009
#define IDC_BAR_PAY 1010
#define IDC_BAR_SET 1011
#define IDC_BAR_CITY 1012
#define IDC_BAR_PERSON 1013
#define IDC_BAR_HELP 1014
#define IDC_BAR_SHOP 1015
// Shares 1016 with IDC_RIGHT_CHAT and IDC_SHOW_LEFT, so a search through all descendants cannot go
// by the id alone.
#define IDC_BAR_CLOSE 1016

#define IDC_HIDE_LEFT 1015
#define IDC_SHOW_LEFT 1016
#define IDC_SHOW_RIGHT 1017
#define IDC_HIDE_RIGHT 1019

#define IDC_WEB_BACK 1022
#define IDC_WEB_FORWARD 1023
#define IDC_WEB_REFRESH 1024
#define IDC_WEB_STOP 1025
#define IDC_WEB_CLOSE 1026
