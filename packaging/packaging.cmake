# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where, in three components (program, tools,
# demo), and the Debian packages `cpack -G DEB` makes of them.

set(POLMEA_APP_ID org.polmea.polmea)
# A game goes under games/ in a system prefix, as the distributions have it;
# elsewhere (a home folder) beside the other programs.
if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
  set(_games_dir games)
else()
  set(_games_dir ${CMAKE_INSTALL_BINDIR})
endif()
set(POLMEA_GAMES_DIR ${_games_dir} CACHE STRING "where polmea is installed, relative to the prefix")
target_compile_definitions(polmea_platform PRIVATE POLMEA_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}")

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)

# The icon at each size from its one drawing, the manual pages and the
# changelog compressed without a time stamp, so that two builds are alike.
set(_icon_sizes 48 64 128 256)
set(_generated)
foreach(size ${_icon_sizes})
  set(_png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/polmea.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${_png} ${CMAKE_CURRENT_LIST_DIR}/polmea.svg
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/polmea.svg VERBATIM)
  list(APPEND _generated ${_png})
endforeach()
foreach(page docs/man/polmea.6 docs/man/polmea-tool.1 packaging/changelog)
  get_filename_component(_name ${page} NAME)
  set(_gz ${CMAKE_BINARY_DIR}/packaging/${_name}.gz)
  add_custom_command(OUTPUT ${_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "${GZIP} -9 -n -c \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/${page} ${_gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/${page} VERBATIM)
  list(APPEND _generated ${_gz})
endforeach()
add_custom_target(polmea-install-files ALL DEPENDS ${_generated})

# Each package carries its own copyright and changelog.
function(polmea_package_docs component package)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()

# The program: polmea, its window module, the desktop entry, icons,
# software-centre metadata and manual page.
install(TARGETS polmea RUNTIME DESTINATION ${POLMEA_GAMES_DIR} COMPONENT program)
install(TARGETS polmea-desktop LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/polmea COMPONENT program)
install(FILES packaging/${POLMEA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES packaging/${POLMEA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
foreach(size ${_icon_sizes})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/polmea.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT program)
endforeach()
install(FILES packaging/polmea.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT program)
install(FILES ${CMAKE_BINARY_DIR}/packaging/polmea.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT program)
polmea_package_docs(program polmea)

# The content tools.
install(TARGETS polmea-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
install(FILES ${CMAKE_BINARY_DIR}/packaging/polmea-tool.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
polmea_package_docs(tools polmea-tool)

# The demo game, which an installed polmea plays when no game is named;
# never the saves or the marker of a local play.
install(DIRECTORY ${CMAKE_BINARY_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/polmea/demo COMPONENT demo
        PATTERN "Save*.dat" EXCLUDE PATTERN "*.tmp" EXCLUDE PATTERN "${POLMEA_DEBUG_MARKER}" EXCLUDE)
polmea_package_docs(demo polmea-demo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME polmea)
set(CPACK_PACKAGE_VENDOR "the polmea developers")
set(CPACK_PACKAGE_CONTACT "the polmea developers <maintainers@polmea.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://polmea.org/")
set(CPACK_COMPONENTS_ALL program tools demo)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME polmea)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME polmea-tool)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME polmea-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_ARCHITECTURE all)
# The text is drawn in IPAGothic, or in what stands in for it. Translation
# packs are read through libgettextpo, which the programs open when they read
# one, so no linked library names it for the package's dependencies.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-vlgothic | fonts-noto-cjk, ${GETTEXTPO_PACKAGE}")
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${GETTEXTPO_PACKAGE}")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "polmea-demo")
set(CPACK_DEBIAN_DEMO_PACKAGE_RECOMMENDS "polmea")
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "runtime for the visual novel Polmea
polmea plays the Japanese visual novel Polmea from its own game files, in
a window or full screen, as the original program did: the story, its
pictures, music, voices and choices, the town map, the save slots and the
albums. It can be played with the mouse, the keyboard alone or a gamepad,
and run headless from an events file for tests.")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "content tools for the visual novel runtime polmea
polmea-tool builds, lists, dumps and extracts the script archive, the
picture archive, the message files and the save files of games that polmea
plays.")
set(CPACK_COMPONENT_DEMO_DESCRIPTION "demo game for the visual novel runtime polmea
A short original story with its pictures, music, effects and voices, which
polmea plays when no other game is named.")
include(CPack)

# The packages built as a distribution builds them, checked by lintian and
# played (in a build folder of their own, kept between runs; alone, since it
# builds with JOBS jobs itself).
if(BUILD_TESTING)
  add_test(NAME package_deb COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/deb.sh ${CMAKE_SOURCE_DIR}
                                         ${CMAKE_BINARY_DIR}/package)
  set_tests_properties(package_deb PROPERTIES TIMEOUT 1800 RUN_SERIAL TRUE ENVIRONMENT "JOBS=4")
endif()
