# Helpers shared by every folder's CMakeLists.txt.

# Warnings and sanitizers for one of our own targets.
function(tolbrent_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TOLBRENT_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# tolbrent_library(<name> [DEPENDS <libs...>])
# A static library made of every .cpp file in the calling folder (subfolders included).
# Headers are included from the repository root: #include "core/a_string.h".
function(tolbrent_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  tolbrent_compile_options(${name})
  set_property(GLOBAL APPEND PROPERTY TOLBRENT_LIBRARIES ${name})
endfunction()
