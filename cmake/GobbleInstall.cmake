# Install rules and packaging. `cmake --install` lays the game out as a desktop program (ID is the
# component id below, the one name the desktop entry, the metainfo and the icons share):
#   bin/gobble                                   the game
#   share/gobble/assets/                         its content, found relative to the binary
#   share/applications/ID.desktop                menu entry
#   share/metainfo/ID.metainfo.xml               software-centre description
#   share/icons/hicolor/scalable/apps/ID.svg     icon, and a 256 px PNG made from it at build time
#   share/man/man6/gobble.6.gz                   man page
#   share/doc/gobble/                            copyright (machine-readable) and changelog
# `cpack -G DEB` wraps the same layout in a Debian package under /usr, with two differences that
# only suit the package: the game goes to /usr/games (from where ../share/gobble/assets is the
# same content), and the fonts Debian ships as fonts-quicksand are left out of the content and
# depended on instead (the game finds a font its content lacks among the installed fonts).
#
# That split is made with install components:
#   (no component)  everything both layouts have; a new install rule without COMPONENT lands in both
#   source_layout   only `cmake --install`: bin/gobble and the fonts a Debian package provides
#   deb_layout      only the package (EXCLUDE_FROM_ALL): games/gobble

include(GNUInstallDirs)

# Who the game is to the desktop and the distribution. The component id is reverse-DNS under the
# project's code host (user gobble-game: "-" becomes "_" in an id); the screenshots are the source
# tree's dist/screenshots/ as that host publishes it.
set(GOBBLE_APP_ID io.github.gobble_game.gobble)
set(GOBBLE_HOMEPAGE https://github.com/gobble-game/gobble)
set(GOBBLE_MEDIA_URL https://raw.githubusercontent.com/gobble-game/gobble/main)
set(GOBBLE_MAINTAINER "The Gobble developers <gobble-game@users.noreply.github.com>")

set(GOBBLE_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(GOBBLE_DIST_BINARY_DIR ${PROJECT_BINARY_DIR}/dist)
set(GOBBLE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/gobble)
# The content's fonts that Debian's fonts-quicksand installs, and their licence text.
set(GOBBLE_DEBIAN_PACKAGED_FONTS Quicksand-Bold.ttf Quicksand-Medium.ttf Quicksand-LICENSE.txt)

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

configure_file(${GOBBLE_DIST_DIR}/gobble.metainfo.xml ${GOBBLE_DIST_BINARY_DIR}/${GOBBLE_APP_ID}.metainfo.xml @ONLY)
configure_file(${GOBBLE_DIST_DIR}/gobble.desktop ${GOBBLE_DIST_BINARY_DIR}/${GOBBLE_APP_ID}.desktop @ONLY)
configure_file(${GOBBLE_DIST_DIR}/gobble.6 ${GOBBLE_DIST_BINARY_DIR}/gobble.6 @ONLY)
configure_file(${GOBBLE_DIST_DIR}/copyright ${GOBBLE_DIST_BINARY_DIR}/copyright @ONLY)
configure_file(${GOBBLE_DIST_DIR}/changelog ${GOBBLE_DIST_BINARY_DIR}/changelog @ONLY)

# The man page and the changelog go compressed where a compressor is at hand (-n: no time stamp,
# so builds repeat).
find_program(GOBBLE_GZIP gzip)
set(GOBBLE_MAN_PAGE ${GOBBLE_DIST_BINARY_DIR}/gobble.6)
set(GOBBLE_CHANGELOG ${GOBBLE_DIST_BINARY_DIR}/changelog)
if(GOBBLE_GZIP)
  foreach(file GOBBLE_MAN_PAGE GOBBLE_CHANGELOG)
    add_custom_command(
      OUTPUT ${${file}}.gz
      COMMAND ${GOBBLE_GZIP} -9nkf ${${file}}
      DEPENDS ${${file}}
      COMMENT "Compressing ${${file}}"
      VERBATIM)
    set(${file} ${${file}}.gz)
  endforeach()
  add_custom_target(gobble_dist_gz ALL DEPENDS ${GOBBLE_MAN_PAGE} ${GOBBLE_CHANGELOG})
endif()

install(TARGETS gobble RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT source_layout)
install(TARGETS gobble RUNTIME DESTINATION games COMPONENT deb_layout EXCLUDE_FROM_ALL)

# The content, less the READMEs; its Fonts/ folder file by file, those Debian packages for the
# source layout only (so the package has no Fonts/ folder when nothing else is in it).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/gobble/assets
        PATTERN "README.md" EXCLUDE PATTERN "Fonts" EXCLUDE)
file(GLOB GOBBLE_CONTENT_FONTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/Fonts/*)
list(FILTER GOBBLE_CONTENT_FONTS EXCLUDE REGEX "/README\\.md$")
# The Chinese subsets are made by the build, after the folder was listed at configure time.
list(APPEND GOBBLE_CONTENT_FONTS ${GOBBLE_CJK_FONTS})
list(REMOVE_DUPLICATES GOBBLE_CONTENT_FONTS)
foreach(file ${GOBBLE_CONTENT_FONTS})
  get_filename_component(name ${file} NAME)
  if(name IN_LIST GOBBLE_DEBIAN_PACKAGED_FONTS)
    install(FILES ${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/gobble/assets/Fonts COMPONENT source_layout)
  else()
    install(FILES ${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/gobble/assets/Fonts)
  endif()
endforeach()

install(FILES ${GOBBLE_DIST_BINARY_DIR}/${GOBBLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GOBBLE_DIST_BINARY_DIR}/${GOBBLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${GOBBLE_DIST_DIR}/gobble.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${GOBBLE_APP_ID}.svg)
install(FILES ${GOBBLE_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME ${GOBBLE_APP_ID}.png)
install(FILES ${GOBBLE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${GOBBLE_DIST_BINARY_DIR}/copyright ${GOBBLE_CHANGELOG} DESTINATION ${GOBBLE_DOC_DIR})

# ---- packaging ----
set(CPACK_PACKAGE_NAME gobble)
set(CPACK_PACKAGE_VENDOR "The Gobble developers")
set(CPACK_PACKAGE_CONTACT "${GOBBLE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual eat-and-grow game under the sea")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${GOBBLE_DIST_DIR}/description.txt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GOBBLE_HOMEPAGE})
# One package of the shared files and the package's own layout.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified deb_layout)
# Dependencies are the runtime libraries' Debian packages (the -dev packages are for building only)
# and the font package. Where the packaging tools are at hand the libraries are read off the binary
# itself, with the versions the build machine's libraries need (the C and C++ runtimes included);
# otherwise they are listed here.
set(GOBBLE_DEB_DEPENDS "fonts-quicksand")
find_program(GOBBLE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(GOBBLE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND GOBBLE_DEB_DEPENDS
         ", libsdl2-2.0-0 (>= 2.0.18), libsdl2-image-2.0-0 (>= 2.6.0), libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0,"
         " libbox2d2 (>= 2.4), libfontconfig1, libstdc++6, libc6")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${GOBBLE_DEB_DEPENDS}")
set(CPACK_GENERATOR DEB)
include(CPack)

# Packages the built tree, unpacks the .deb into a temporary root, runs the distribution's checks
# on it (lintian, appstreamcli, desktop-file-validate) and runs the game from there (a few seconds
# for the package, as it is made from what is already built, and lintian's half a minute).
if(GOBBLE_BUILD_TESTS)
  find_program(GOBBLE_DPKG_DEB dpkg-deb)
  if(GOBBLE_DPKG_DEB)
    enable_testing()
    add_test(NAME package_deb_smoke COMMAND ${PROJECT_SOURCE_DIR}/tests/package/deb-smoke.sh ${PROJECT_BINARY_DIR})
    set_tests_properties(package_deb_smoke PROPERTIES LABELS package TIMEOUT 300
                         ENVIRONMENT "CPACK=${CMAKE_CPACK_COMMAND};GOBBLE_APP_ID=${GOBBLE_APP_ID}")
  endif()
  # A plain install into a temporary prefix keeps bin/ and the content's own fonts.
  add_test(NAME package_install_smoke
           COMMAND ${PROJECT_SOURCE_DIR}/tests/package/install-smoke.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(package_install_smoke PROPERTIES LABELS package TIMEOUT 120
                       ENVIRONMENT "CMAKE=${CMAKE_COMMAND};GOBBLE_APP_ID=${GOBBLE_APP_ID}")
endif()
