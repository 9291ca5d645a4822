# Warnings and the settings every target of the project shares.
function(sp_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(SP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A Windows program that ships (setup.exe, unnorv.exe): the functions and data it never uses dropped at
# link time (the toolchain gives each its own section), no symbols in the optimised builds, and the lean
# replacements for parts of the C++ runtime (apps/runtime).
function(sp_small_windows_program target)
  target_link_options(${target} PRIVATE -Wl,--gc-sections $<$<CONFIG:MinSizeRel,Release>:-s>)
  target_link_libraries(${target} PRIVATE sp_lean_runtime)
endfunction()

# The 32-bit optimised build fails when the program is larger than limit bytes, so that it cannot grow
# unnoticed.
function(sp_size_limit target limit)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686" AND CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DLIMIT=${limit}
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckProgramSize.cmake
      VERBATIM)
  endif()
endfunction()

# CLI11 is header-only. Cross builds do not search the host's /usr/include, so its headers are reached
# through a directory of their own.
find_path(SP_CLI11_DIR CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(SP_CLI11_INCLUDE ${CMAKE_BINARY_DIR}/third_party/cli11)
file(MAKE_DIRECTORY ${SP_CLI11_INCLUDE})
file(CREATE_LINK ${SP_CLI11_DIR}/CLI ${SP_CLI11_INCLUDE}/CLI SYMBOLIC)
add_library(sp_cli11 INTERFACE)
target_include_directories(sp_cli11 SYSTEM INTERFACE ${SP_CLI11_INCLUDE})
