# What `setuppack build` needs besides the archive verbs: the setup's settings (their INI form, shared
# with the setup in format/), the source tree (where the developer tree's stubs are found), and the stubs
# installed beside the tool.
target_link_libraries(sp_setuppack_verbs PUBLIC sp_format)
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/StubLocator.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS "SP_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\"")

# `cmake --install` puts the Windows builds' stubs into share/setuppack/stubs/setup-<arch>.exe, where
# `setuppack build` finds them. Build the win32 and win64 presets first; a stub that is not built is
# left out. SP_STUB_WIN32 / SP_STUB_WIN64 name other stubs.
if(NOT CMAKE_CROSSCOMPILING)
  foreach(arch win32 win64)
    string(TOUPPER ${arch} upper)
    set(SP_STUB_${upper} ${PROJECT_SOURCE_DIR}/build/${arch}/bin/setup.exe CACHE FILEPATH "The ${arch} setup stub to install")
    install(FILES ${SP_STUB_${upper}} DESTINATION share/setuppack/stubs RENAME setup-${arch}.exe OPTIONAL)
  endforeach()
endif()
