// Export macro of Loomweb.dll, the hosts of the browser and Flash stand-ins.
#pragma once

#if defined(LOOMWEB_BUILD)
#define LOOMWEB_API __declspec(dllexport)
#else
#define LOOMWEB_API __declspec(dllimport)
#endif
