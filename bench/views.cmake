# The two views on the benchmark database, and velmora-query end to end.
add_executable(velmora-bench-views ${CMAKE_CURRENT_LIST_DIR}/views.cpp)
target_link_libraries(velmora-bench-views PRIVATE velmora_benchdb velmora_cli)
