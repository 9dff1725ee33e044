// Export marker of Loomimage.dll, the image kit.
#pragma once

#if defined(LOOMIMAGE_BUILD)
#define LOOMIMAGE_API __declspec(dllexport)
#else
#define LOOMIMAGE_API __declspec(dllimport)
#endif
