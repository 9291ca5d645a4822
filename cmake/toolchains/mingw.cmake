# Cross build for Windows with the mingw-w64 toolchain of SP_MINGW_TRIPLET and its SP_MINGW_THREADS model
# (posix or win32), included by the toolchain files of this folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${SP_MINGW_TRIPLET}-gcc-${SP_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${SP_MINGW_TRIPLET}-g++-${SP_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${SP_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${SP_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Every function and datum in a section of its own, so that a program's link can drop those it never uses.
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
# Windows programs carry their runtime: no libstdc++, libgcc or winpthread DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The shipped programs' toolchains (SP_MINGW_LEAN) make the programs as small as they can be:
# - Each program is optimised as a whole when it is linked (-flto): code inlined and dropped across files
#   makes setup.exe a fifth smaller. The whole program is one partition, because GCC 12 for mingw stops
#   with an internal error (binds_to_current_def_p) in some partitionings of it. Archives of such objects
#   need the archiver's LTO plugin: gcc-ar.
# - No run-time type information (-fno-rtti): nothing casts dynamically or asks for a type's name, and
#   without it std::function keeps no type record of every function object it holds. Exceptions still
#   carry their types.
# - Function-local statics without thread-safe guards (-fno-threadsafe-statics): the programs built with
#   these toolchains run one thread of their own (their runtime has no std::thread), so the guards'
#   locks and the runtime's once-only machinery behind them are dead weight.
if(SP_MINGW_LEAN)
  string(APPEND CMAKE_C_FLAGS_INIT " -flto")
  string(APPEND CMAKE_CXX_FLAGS_INIT " -flto -fno-rtti -fno-threadsafe-statics")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -flto -flto-partition=one")
  set(CMAKE_AR ${SP_MINGW_TRIPLET}-gcc-ar-${SP_MINGW_THREADS})
  set(CMAKE_RANLIB ${SP_MINGW_TRIPLET}-gcc-ranlib-${SP_MINGW_THREADS})
endif()
