# `cmake --install <build> --prefix <dir>` lays the game out as a desktop program:
#   bin/playrooms                                      the executable
#   share/playrooms/content/                           scenes, prefabs, art, sounds (found by the game itself)
#   share/playrooms/content/fonts/                     DejaVu Sans and its licence, so text needs no system font
#   share/applications/<id>.desktop                    the menu entry
#   share/metainfo/<id>.metainfo.xml                   the AppStream description software centres show
#   share/icons/hicolor/{scalable,64x64,128x128,256x256}/apps/<id>.{svg,png}   the icon
#   share/doc/playrooms/copyright                      the licence
# `cpack -G DEB` (in the build folder) packs the same layout under /usr as a Debian package.
include(GNUInstallDirs)
set(PLAYROOMS_APP_ID com.playrooms.Playrooms)

install(TARGETS playrooms RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A build with shared libraries installs them beside the game's own folder, found through RUNPATH.
get_property(PLAYROOMS_LIBRARIES GLOBAL PROPERTY PLAYROOMS_LIBRARIES)
if(PLAYROOMS_LIBRARIES)
  install(TARGETS ${PLAYROOMS_LIBRARIES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/playrooms)
  set_target_properties(playrooms PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}/playrooms")
  set_target_properties(${PLAYROOMS_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_LIBDIR}/playrooms)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/playrooms/content
        PATTERN "README.md" EXCLUDE)

# The font comes from the machine that builds (Debian's fonts-dejavu-core) and ships with the content.
find_file(PLAYROOMS_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu
          /usr/share/fonts/TTF NO_DEFAULT_PATH)
find_file(PLAYROOMS_FONT_LICENSE copyright PATHS /usr/share/doc/fonts-dejavu-core NO_DEFAULT_PATH)
if(NOT PLAYROOMS_FONT OR NOT PLAYROOMS_FONT_LICENSE)
  message(FATAL_ERROR "DejaVu Sans and its licence are needed to install the game (Debian: fonts-dejavu-core)")
endif()
install(FILES ${PLAYROOMS_FONT} DESTINATION ${CMAKE_INSTALL_DATADIR}/playrooms/content/fonts)
install(FILES ${PLAYROOMS_FONT_LICENSE} DESTINATION ${CMAKE_INSTALL_DATADIR}/playrooms/content/fonts RENAME LICENSE)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PLAYROOMS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${PLAYROOMS_APP_ID}.metainfo.xml
               ${PROJECT_BINARY_DIR}/packaging/${PLAYROOMS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${PLAYROOMS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/playrooms.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${PLAYROOMS_APP_ID}.svg)
foreach(size 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/playrooms-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${PLAYROOMS_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/playrooms RENAME copyright)

# The Debian package. dpkg-shlibdeps finds the libraries in the executable's NEEDED list; the ones
# opened lazily (HTTP, the mixer, video) are added at packing time from the list the code itself
# publishes (packaging/lazy_depends.sh), so packaging tools cannot leave them out.
set(CPACK_PACKAGE_NAME playrooms)
set(CPACK_PACKAGE_VENDOR Playrooms)
set(CPACK_PACKAGE_CONTACT "Playrooms <games@playrooms.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pretend play for young children in illustrated rooms")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/packaging/CPackLazyDepends.cmake)
file(GENERATE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT "\
if(CPACK_GENERATOR STREQUAL \"DEB\")
  execute_process(COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/lazy_depends.sh $<TARGET_FILE:playrooms_lazy_libraries>
    OUTPUT_VARIABLE lazy RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0 OR lazy STREQUAL \"\")
    message(FATAL_ERROR \"The dependencies of the lazily opened libraries cannot be found (lazy_depends.sh)\")
  endif()
  if(CPACK_DEBIAN_PACKAGE_DEPENDS)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS \"\${CPACK_DEBIAN_PACKAGE_DEPENDS}, \${lazy}\")
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS \"\${lazy}\")
  endif()
endif()
")
include(CPack)

if(PLAYROOMS_TESTS)
  add_test(NAME install_layout COMMAND ${PROJECT_SOURCE_DIR}/cmake/check_install.sh ${PROJECT_BINARY_DIR} ${PLAYROOMS_APP_ID})
  add_test(NAME metainfo_valid COMMAND ${PROJECT_SOURCE_DIR}/cmake/check_metainfo.sh
           ${PROJECT_BINARY_DIR}/packaging/${PLAYROOMS_APP_ID}.metainfo.xml ${PROJECT_SOURCE_DIR}/packaging/${PLAYROOMS_APP_ID}.desktop)
  add_test(NAME deb_package COMMAND ${PROJECT_SOURCE_DIR}/cmake/check_package.sh ${PROJECT_BINARY_DIR}
           $<TARGET_FILE:playrooms_lazy_libraries>)
endif()
