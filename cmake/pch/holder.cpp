// Compiles a shared set of precompiled headers (cmake/VeskPch.cmake).
