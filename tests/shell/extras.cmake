# Tests of the tray icon, hot key, splash and about pieces (included from this
# folder's CMakeLists.txt).
velmora_add_test(shell_extras_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tray_main.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tray_systray_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/splash_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/splash_jpeg_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/about_test.cpp
  LIBS velmora_shell
  ENV "QT_QPA_PLATFORM=offscreen")
