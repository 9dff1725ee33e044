// Compiles the Windows build's shared precompiled <windows.h> (VeskPch.cmake).
