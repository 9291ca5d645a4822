# Warnings and the settings every target of the project shares.
function(sp_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(SP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# CLI11 is header-only. Cross builds do not search the host's /usr/include, so its headers are reached
# through a directory of their own.
find_path(SP_CLI11_DIR CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(SP_CLI11_INCLUDE ${CMAKE_BINARY_DIR}/third_party/cli11)
file(MAKE_DIRECTORY ${SP_CLI11_INCLUDE})
file(CREATE_LINK ${SP_CLI11_DIR}/CLI ${SP_CLI11_INCLUDE}/CLI SYMBOLIC)
add_library(sp_cli11 INTERFACE)
target_include_directories(sp_cli11 SYSTEM INTERFACE ${SP_CLI11_INCLUDE})
