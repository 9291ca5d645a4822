# Cross build for 32-bit Windows (i686-w64-mingw32). The programs that ship, setup.exe and unnorv.exe,
# run one thread: they are built with the win32-thread toolchain, whose C++ runtime carries no posix
# thread layer (libwinpthread, some 30 KB in every program) and has no std::thread, which code they share
# must therefore not use. setuppack.exe compresses on worker threads: a nested build of its own makes it
# with the posix-thread toolchain of SP_TOOL_TOOLCHAIN (apps/setuppack/CMakeLists.txt).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SP_MINGW_TRIPLET i686-w64-mingw32)
set(SP_MINGW_THREADS win32)
set(SP_MINGW_LEAN ON)
set(SP_TOOL_TOOLCHAIN ${CMAKE_CURRENT_LIST_DIR}/mingw-i686-posix.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
