# The two views on the benchmark database, and velmora-query end to end.
add_executable(velmora-bench-views ${CMAKE_CURRENT_LIST_DIR}/views.cpp)
target_link_libraries(velmora-bench-views PRIVATE velmora_benchdb velmora_cli)
# The velmora-query program itself, for the end-to-end run.
target_compile_definitions(velmora-bench-views
  PRIVATE VELMORA_QUERY_PATH="$<TARGET_FILE:velmora-query>")
add_dependencies(velmora-bench-views velmora-query)
