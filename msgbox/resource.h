// Resource ids of qtzWickbox.dll (shared by the .rc file and the code).
#pragma once

#define IDD_MYMSGBOX 1000

#define IDB_EDGE_BOTTOM 1028
#define IDB_CORNER_BOTTOM_LEFT 1032
#define IDB_EDGE_LEFT 1033
#define IDB_CORNER_TOP_LEFT 1034
#define IDB_CORNER_BOTTOM_RIGHT 1041
#define IDB_EDGE_RIGHT 1042
#define IDB_CORNER_TOP_RIGHT 1043
#define IDB_EDGE_TOP 1044
#define IDB_ICON_EXCLAMATION 1045
#define IDB_SHINE_NARROW 1056
#define IDB_SHINE_WIDE 1057
#define IDB_BUTTON_NORMAL 1058
#define IDB_BUTTON_HOVER 1059

#define IDC_BOX_OK 1
#define IDC_BOX_CANCEL 2
#define IDC_BOX_RETRY 4
#define IDC_BOX_YES 6
#define IDC_BOX_NO 7
