// Dialog templates of the client download and the web login.
#pragma once

#define IDD_DOWNLOAD 150
#define IDD_ALI_LOGIN 153
