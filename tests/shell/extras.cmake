# Tests of the tray icon, hot key, splash and about pieces (included from this
# folder's CMakeLists.txt).
velmora_add_test(shell_extras_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tray_main.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tray_systray_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/splash_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/splash_jpeg_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/about_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/hotkey_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/instance_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/boxes_test.cpp
  LIBS velmora_test_support
  ENV "QT_QPA_PLATFORM=offscreen")

# The splash and about pictures and the icon on a 2x screen.
velmora_add_test(shell_hidpi_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gui_main.cpp ${CMAKE_CURRENT_LIST_DIR}/hidpi_test.cpp
  LIBS velmora_test_support
  ENV "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")

# End to end on a private Xvfb (started by the test itself) with openbox,
# xdotool and trayer: the pieces on a window of the test's own, and the real
# velmora-viewer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_XCB_TEST REQUIRED IMPORTED_TARGET xcb xcb-keysyms)
find_package(Qt6 REQUIRED COMPONENTS DBus)
velmora_add_test(shell_x11_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/x11_main.cpp
          ${CMAKE_CURRENT_LIST_DIR}/x11desktop.cpp
          ${CMAKE_CURRENT_LIST_DIR}/hotkey_xserver.cpp
          ${CMAKE_CURRENT_LIST_DIR}/hotkey_x11_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/viewer_x11_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/sniwatcher.cpp
  LIBS velmora_test_support PkgConfig::VELMORA_XCB_TEST Qt6::DBus
  ENV "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/hotkey_lsan.supp")
target_compile_definitions(shell_x11_tests PRIVATE VELMORA_VIEWER="$<TARGET_FILE:velmora-viewer>")
add_dependencies(shell_x11_tests velmora-viewer)
# The StatusNotifierItem watcher is a D-Bus object of its own.
set_target_properties(shell_x11_tests PROPERTIES AUTOMOC ON)

# The hot key of the user's choice, in the main window of shell_window_test.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_sources(shell_window_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/hotkeychoice_test.cpp)
target_link_libraries(shell_window_test PRIVATE Qt6::Test)
target_link_libraries(shell_extras_tests PRIVATE Qt6::Test)
