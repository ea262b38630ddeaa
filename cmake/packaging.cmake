# Desktop integration and the Debian package. `cmake --install` puts the two
# programs in bin (their own CMakeLists install them), the manual pages, the
# menu entry, the AppStream metainfo, the icons in the hicolor theme, the
# sample database and the package's documents; `cpack` makes a .deb.
include(GNUInstallDirs)

set(VELMORA_APP_ID org.example.velmora.viewer)
set(VELMORA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/velmora-viewer)

# Manual pages and the changelog go in gzip'd as Debian has them, without a
# time stamp (-n) so the same source gives the same package.
find_program(GZIP gzip REQUIRED)
function(velmora_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "${GZIP} -9n -c \"$1\" > \"$2\"" gzip ${source} ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
set(VELMORA_GZIPPED)
foreach(page velmora-query.1 velmora-viewer.1)
  velmora_gzip(${PROJECT_SOURCE_DIR}/man/${page} ${PROJECT_BINARY_DIR}/package/${page}.gz)
  list(APPEND VELMORA_GZIPPED ${PROJECT_BINARY_DIR}/package/${page}.gz)
  install(FILES ${PROJECT_BINARY_DIR}/package/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
velmora_gzip(${PROJECT_SOURCE_DIR}/package/changelog ${PROJECT_BINARY_DIR}/package/changelog.gz)
list(APPEND VELMORA_GZIPPED ${PROJECT_BINARY_DIR}/package/changelog.gz)
add_custom_target(velmora-gzipped ALL DEPENDS ${VELMORA_GZIPPED})

install(FILES ${PROJECT_BINARY_DIR}/package/changelog.gz
              ${PROJECT_SOURCE_DIR}/package/copyright
              ${PROJECT_SOURCE_DIR}/package/README
        DESTINATION ${VELMORA_DOCDIR})

install(FILES ${PROJECT_SOURCE_DIR}/res/${VELMORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/${VELMORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/velmora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME velmora-viewer.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/res/velmora-viewer.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The sample database, which the menu's first start links to (the viewer is
# built with this folder's path, see src/shell/CMakeLists.txt).
install(FILES ${PROJECT_SOURCE_DIR}/db/Rc3/mob_db.txt ${PROJECT_SOURCE_DIR}/db/Rc3/item_db.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora-viewer/db/Rc3)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora-viewer)
set(CPACK_PACKAGE_VENDOR "Orvel Corporation")
set(CPACK_PACKAGE_CONTACT "Ranwick <ranwick@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "viewer of Velmora game server databases: monster drops and item droppers")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora DB Viewer reads the text databases of a Velmora game server, the
monster database mob_db.txt and the item database item_db.txt, and answers
two questions quickly: what does this monster drop, and who drops this item.
Chances are scaled by the server's drop rate and experience by its base and
job rates; monsters and items are found by ID, a drop leads to its item and
a dropper to its monster, and drop lists are copied to the clipboard as
plain sentences. The window hides in the tray and comes back with a hot key.

velmora-query prints the same views as text, for administrators and scripts.
A small invented sample database is included in
/usr/share/velmora-viewer/db/Rc3/.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY velmora)
# The prefix the programs were built for: the viewer knows where the sample is.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Qt platform plugin is loaded at run time, so shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Folders as Debian has them (0755), whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
