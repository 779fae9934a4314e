# `cmake --install`: the program, its image decoder, and what makes it known to the desktop, under
# CMAKE_INSTALL_PREFIX (/usr/local by default; --prefix ~/.local for one user):
#   bin/tolbrent
#   libexec/tolbrent/tolbrent-image-decoder   where the program looks for it, relative to itself
#   share/applications/tolbrent.desktop       the program and the file types it opens
#   share/mime/packages/tolbrent.xml          the file types by extension
#   share/icons/hicolor/48x48/{apps,mimetypes}/...png
# The program reads nothing else at run time: its menus, bitmaps and texts are compiled in. The
# folders are fixed, not GNUInstallDirs', since the program finds its decoder relative to itself.
install(TARGETS tolbrent RUNTIME DESTINATION bin)
install(TARGETS tolbrent-image-decoder RUNTIME DESTINATION libexec/tolbrent)

# The desktop files name the installed program's path, known only when the install runs (--prefix
# may differ from the configured prefix). The desktop's caches are brought up to date when the
# install goes straight to its place (no DESTDIR staging) and the tools are there.
install(CODE "
  set(tolbrent_share \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share\")
  message(STATUS \"Installing: \${tolbrent_share}/applications/tolbrent.desktop, mime, icons\")
  execute_process(
    COMMAND \"${CMAKE_COMMAND}\" -E env ASAN_OPTIONS=detect_leaks=0
            \"$<TARGET_FILE:tolbrent-desktop-files>\" \"\${tolbrent_share}\"
            \"\${CMAKE_INSTALL_PREFIX}/bin/tolbrent\" \"${PROJECT_SOURCE_DIR}/resources/icons\"
    RESULT_VARIABLE tolbrent_result OUTPUT_VARIABLE tolbrent_written)
  if(NOT tolbrent_result EQUAL 0)
    message(FATAL_ERROR \"Writing the desktop files failed (\${tolbrent_result})\")
  endif()
  # Listed in install_manifest.txt with the rest.
  string(REPLACE \"\\n\" \";\" tolbrent_written \"\${tolbrent_written}\")
  list(FILTER tolbrent_written EXCLUDE REGEX \"^$\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \${tolbrent_written})
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    find_program(tolbrent_update_mime update-mime-database)
    if(tolbrent_update_mime)
      execute_process(COMMAND \"\${tolbrent_update_mime}\" \"\${tolbrent_share}/mime\")
    endif()
    find_program(tolbrent_update_desktop update-desktop-database)
    if(tolbrent_update_desktop)
      execute_process(COMMAND \"\${tolbrent_update_desktop}\" -q
                              \"\${tolbrent_share}/applications\")
    endif()
    find_program(tolbrent_update_icons gtk-update-icon-cache)
    if(tolbrent_update_icons AND EXISTS \"\${tolbrent_share}/icons/hicolor/icon-theme.cache\")
      execute_process(COMMAND \"\${tolbrent_update_icons}\" -q -t -f
                              \"\${tolbrent_share}/icons/hicolor\")
    endif()
  endif()
")
