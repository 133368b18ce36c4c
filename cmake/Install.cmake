# `cmake --install <build> --prefix <dir>` lays the game out as a desktop program:
#   bin/playrooms                                   the executable
#   share/playrooms/content/                        scenes, prefabs, art, sounds (found by the game itself)
#   share/applications/playrooms.desktop            the menu entry
#   share/icons/hicolor/scalable/apps/playrooms.svg the icon
include(GNUInstallDirs)
install(TARGETS playrooms RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/playrooms/content
        PATTERN "README.md" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/playrooms.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/playrooms.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

if(PLAYROOMS_TESTS)
  add_test(NAME install_layout COMMAND ${PROJECT_SOURCE_DIR}/cmake/check_install.sh ${PROJECT_BINARY_DIR})
endif()
