# Install rules and packaging. `cmake --install` lays the game out as a desktop program:
#   bin/gobble                                   the game
#   share/gobble/assets/                         its content, found relative to the binary
#   share/applications/gobble.desktop            menu entry
#   share/metainfo/gobble.metainfo.xml           software-centre description
#   share/icons/hicolor/scalable/apps/gobble.svg icon, and a 256 px PNG made from it at build time
#   share/man/man6/gobble.6                      man page
# `cpack -G DEB` wraps the same layout in a Debian package that depends on the runtime libraries.

include(GNUInstallDirs)

set(GOBBLE_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(GOBBLE_DIST_BINARY_DIR ${PROJECT_BINARY_DIR}/dist)

# The icon PNG comes from the SVG with the same rasteriser the game uses for its art.
add_executable(svg_icon ${PROJECT_SOURCE_DIR}/tools/svg_icon.cpp)
target_link_libraries(svg_icon PRIVATE gobble_options PkgConfig::SDL2)
set(GOBBLE_ICON_PNG ${GOBBLE_DIST_BINARY_DIR}/gobble-256.png)
add_custom_command(
  OUTPUT ${GOBBLE_ICON_PNG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GOBBLE_DIST_BINARY_DIR}
  COMMAND svg_icon ${GOBBLE_DIST_DIR}/gobble.svg ${GOBBLE_ICON_PNG} 256
  DEPENDS svg_icon ${GOBBLE_DIST_DIR}/gobble.svg
  COMMENT "Rasterising the 256 px icon"
  VERBATIM)
add_custom_target(gobble_icon ALL DEPENDS ${GOBBLE_ICON_PNG})

configure_file(${GOBBLE_DIST_DIR}/gobble.metainfo.xml ${GOBBLE_DIST_BINARY_DIR}/gobble.metainfo.xml @ONLY)
configure_file(${GOBBLE_DIST_DIR}/gobble.6 ${GOBBLE_DIST_BINARY_DIR}/gobble.6 @ONLY)
# Man pages go compressed where a compressor is at hand (-n: no time stamp, so builds repeat).
find_program(GOBBLE_GZIP gzip)
if(GOBBLE_GZIP)
  set(GOBBLE_MAN_PAGE ${GOBBLE_DIST_BINARY_DIR}/gobble.6.gz)
  add_custom_command(
    OUTPUT ${GOBBLE_MAN_PAGE}
    COMMAND ${GOBBLE_GZIP} -9nkf ${GOBBLE_DIST_BINARY_DIR}/gobble.6
    DEPENDS ${GOBBLE_DIST_BINARY_DIR}/gobble.6
    COMMENT "Compressing the man page"
    VERBATIM)
  add_custom_target(gobble_man_page ALL DEPENDS ${GOBBLE_MAN_PAGE})
else()
  set(GOBBLE_MAN_PAGE ${GOBBLE_DIST_BINARY_DIR}/gobble.6)
endif()

install(TARGETS gobble RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/gobble/assets
        PATTERN "README.md" EXCLUDE)
install(FILES ${GOBBLE_DIST_DIR}/gobble.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GOBBLE_DIST_BINARY_DIR}/gobble.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${GOBBLE_DIST_DIR}/gobble.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${GOBBLE_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME gobble.png)
install(FILES ${GOBBLE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# ---- packaging ----
set(CPACK_PACKAGE_NAME gobble)
set(CPACK_PACKAGE_VENDOR "The Gobble developers")
set(CPACK_PACKAGE_CONTACT "The Gobble developers <gobble@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual eat-and-grow game under the sea")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies are the runtime libraries' Debian packages (the -dev packages are for building only).
# Where the packaging tools are at hand they are read off the binary itself, with the versions the
# build machine's libraries need (the C and C++ runtimes included); otherwise they are listed here.
find_program(GOBBLE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(GOBBLE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0 (>= 2.0.18), libsdl2-image-2.0-0 (>= 2.6.0), libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libbox2d2 (>= 2.4), libstdc++6, libc6")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)

# Packages the built tree, unpacks the .deb into a temporary root and runs the game from there
# (a few seconds: the package is made from what is already built).
if(GOBBLE_BUILD_TESTS)
  find_program(GOBBLE_DPKG_DEB dpkg-deb)
  if(GOBBLE_DPKG_DEB)
    enable_testing()
    add_test(NAME package_deb_smoke COMMAND ${PROJECT_SOURCE_DIR}/tests/package/deb-smoke.sh ${PROJECT_BINARY_DIR})
    set_tests_properties(package_deb_smoke PROPERTIES LABELS package TIMEOUT 120
                         ENVIRONMENT "CPACK=${CMAKE_CPACK_COMMAND}")
  endif()
endif()
