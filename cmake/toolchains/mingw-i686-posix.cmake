# Cross build for 32-bit Windows (i686-w64-mingw32) with the posix-thread toolchain: setuppack.exe,
# which compresses on worker threads (std::thread).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SP_MINGW_TRIPLET i686-w64-mingw32)
set(SP_MINGW_THREADS posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
