# The tray icon, the X11 global hot key, the splash and about windows and the
# embedded pictures. Included at the end of this folder's CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets Network DBus)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_XCB REQUIRED IMPORTED_TARGET xcb xcb-keysyms)
find_package(JPEG REQUIRED)

qt_add_resources(VELMORA_IMAGES ${PROJECT_SOURCE_DIR}/res/velmora.qrc)
target_sources(velmora_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/trayicon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about.cpp
  ${CMAKE_CURRENT_LIST_DIR}/appimages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/traybackend_qt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hotkeychoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instancechannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/channelmessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/hotkey_x11.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jpegdecode.cpp
  ${VELMORA_IMAGES})
target_link_libraries(velmora_shell PUBLIC Qt6::Widgets Qt6::Network PRIVATE Qt6::DBus PkgConfig::VELMORA_XCB JPEG::JPEG)
