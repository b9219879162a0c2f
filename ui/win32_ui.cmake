message(FATAL_ERROR "The Win32 main window is not built yet: configure with -DQUILLMERE_BUILD_GUI=OFF")
