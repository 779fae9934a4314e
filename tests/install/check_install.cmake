cmake_minimum_required(VERSION 3.25)
# cmake -DBUILD_DIR=<build> -DPROBE=<probe program> -P check_install.cmake
# Installs the build into a fresh folder outside the build tree (so that nothing falls back on the
# build's own files) and checks what is there.

execute_process(COMMAND mktemp -d OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REAL_PATH "${prefix}" prefix)
set(failures "")
macro(fail text)
  string(APPEND failures "  ${text}\n")
endmacro()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  file(REMOVE_RECURSE "${prefix}")
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

# ---- The files
set(types dravolenter-project kestrovane-project lightingstyle-swatch lighting-swatch
          material-swatch objectstyle-swatch object-icon)
set(expected bin/tolbrent libexec/tolbrent/tolbrent-image-decoder
             share/applications/tolbrent.desktop share/mime/packages/tolbrent.xml
             share/icons/hicolor/48x48/apps/tolbrent.png)
foreach(type IN LISTS types)
  list(APPEND expected share/icons/hicolor/48x48/mimetypes/application-x-tolbrent-${type}.png)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${prefix}/${file}")
    fail("missing: ${file}")
  endif()
endforeach()
foreach(program bin/tolbrent libexec/tolbrent/tolbrent-image-decoder)
  execute_process(COMMAND test -x "${prefix}/${program}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    fail("not executable: ${program}")
  endif()
endforeach()

# ---- The install's manifest lists the desktop files too
file(STRINGS "${BUILD_DIR}/install_manifest.txt" manifest)
foreach(file share/applications/tolbrent.desktop share/icons/hicolor/48x48/apps/tolbrent.png)
  if(NOT "${prefix}/${file}" IN_LIST manifest)
    fail("not in install_manifest.txt: ${file}")
  endif()
endforeach()

# ---- The desktop entry starts the installed program with a file and lists every type
file(READ "${prefix}/share/applications/tolbrent.desktop" entry)
string(FIND "${entry}" "Exec=\"${prefix}/bin/tolbrent\" %f\n" at)
if(at LESS 0)
  fail("the desktop entry does not start ${prefix}/bin/tolbrent:\n${entry}")
endif()
foreach(type IN LISTS types)
  string(FIND "${entry}" "application/x-tolbrent-${type};" at)
  if(at LESS 0)
    fail("the desktop entry does not list ${type}")
  endif()
endforeach()

# ---- The MIME package as the desktop's own tool read it (when the tool is installed)
if(EXISTS "${prefix}/share/mime/globs2")
  file(READ "${prefix}/share/mime/globs2" globs)
  foreach(pair "dravolenter-project:*.vqa" "kestrovane-project:*.vqp" "object-icon:*.vqo")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 type)
    list(GET pair 1 glob)
    string(FIND "${globs}" "application/x-tolbrent-${type}:${glob}" at)
    if(at LESS 0)
      fail("the MIME database does not map ${glob} to ${type}")
    endif()
  endforeach()
else()
  message(STATUS "update-mime-database is not installed: the MIME database is not checked")
endif()

# ---- Where the installed program finds its helper and its data: a program run from the
# installed bin/, from another working folder, without the environment's data folder.
file(COPY "${PROBE}" DESTINATION "${prefix}/bin")
get_filename_component(probe_name "${PROBE}" NAME)
macro(probe key expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=TOLBRENT_RESOURCES
                          "${prefix}/bin/${probe_name}"
                  WORKING_DIRECTORY /
                  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  set(found "")
  if(result EQUAL 0 AND said MATCHES "${key}=([^\n]*)\n")
    set(found "${CMAKE_MATCH_1}")
    if(EXISTS "${found}")
      file(REAL_PATH "${found}" found)
    endif()
  endif()
  if(NOT found STREQUAL "${expected}")
    fail("the installed program should find its ${key} at ${expected}; it said:\n${said}")
  endif()
endmacro()
probe(decoder "${prefix}/libexec/tolbrent/tolbrent-image-decoder")
# The program's data, once the install holds any, is found in share/tolbrent.
file(MAKE_DIRECTORY "${prefix}/share/tolbrent")
probe(data "${prefix}/share/tolbrent")

file(REMOVE_RECURSE "${prefix}")
if(failures)
  message(FATAL_ERROR "The install is not as it should be:\n${failures}")
endif()
