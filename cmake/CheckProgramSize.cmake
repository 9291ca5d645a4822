# Fails the build when a program is larger than its limit: cmake -DPROGRAM=file -DLIMIT=bytes -P this.
file(SIZE "${PROGRAM}" size)
get_filename_component(name "${PROGRAM}" NAME)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${name} is ${size} bytes, over its limit of ${LIMIT} bytes: find what grew "
                      "(a link map: -Wl,-Map=FILE) before raising the limit")
endif()
message(STATUS "${name}: ${size} bytes (limit ${LIMIT})")
