# Cross build for 64-bit Windows (x86_64-w64-mingw32) with the posix-thread toolchain: setuppack.exe,
# which compresses on worker threads (std::thread).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SP_MINGW_TRIPLET x86_64-w64-mingw32)
set(SP_MINGW_THREADS posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
