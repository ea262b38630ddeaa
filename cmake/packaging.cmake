# Desktop integration and the Debian package. `cmake --install` puts the two
# programs in bin (their own CMakeLists install them), the menu entry in
# share/applications and the icon in the hicolor theme; `cpack` makes a .deb.
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/res/velmora-viewer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32)
  install(FILES ${PROJECT_SOURCE_DIR}/res/velmora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME velmora-viewer.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora-viewer)
set(CPACK_PACKAGE_VENDOR "Orvel Corporation")
set(CPACK_PACKAGE_CONTACT "Ranwick <ranwick@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Viewer for Velmora game server databases: monster drops and item droppers")
set(CPACK_PACKAGE_INSTALL_DIRECTORY velmora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Qt platform plugin is loaded at run time, so shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
