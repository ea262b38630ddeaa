# The main window under the offscreen platform: start-up, a filter change under
# instant refresh, and the two views.
if(VELMORA_GUI AND TARGET velmora_shell)
  add_executable(velmora-bench-shell ${CMAKE_CURRENT_LIST_DIR}/shell_bench.cpp)
  target_link_libraries(velmora-bench-shell PRIVATE velmora_test_support velmora_benchdb)
endif()
