# Helpers shared by every folder's CMakeLists.txt.

# Warnings and sanitizers for one of our own targets.
function(tolbrent_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TOLBRENT_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(TOLBRENT_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=thread)
  endif()
endfunction()

# Compiles the target's sources in unity batches of the given size (nothing for 0).
function(tolbrent_unity_build target batch)
  if(batch GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    # GCC takes the included .cpp files for headers and warns of every class there with a base
    # in the anonymous namespace (a test fixture), as if several files could include it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# tolbrent_library(<name> [DEPENDS <libs...>] [SUBDIRS <folders...>] [EXCLUDE <files...>])
# A static library made of every .cpp file in the calling folder and in the listed subfolders
# (a subfolder not listed may hold a library of its own with its own CMakeLists.txt), less the
# excluded files (named relative to the calling folder: a program's main, say).
# Headers are included from the repository root: #include "core/a_string.h".
function(tolbrent_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SUBDIRS;EXCLUDE" ${ARGN})
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  tolbrent_compile_options(${name})
  tolbrent_unity_build(${name} "${TOLBRENT_LIBRARY_UNITY_BATCH}")
  set_property(GLOBAL APPEND PROPERTY TOLBRENT_LIBRARIES ${name})
endfunction()
