# velmora-query check against velmora-query items on the benchmark database.
add_executable(velmora-bench-check ${CMAKE_CURRENT_LIST_DIR}/check.cpp)
target_link_libraries(velmora-bench-check PRIVATE velmora_benchdb velmora_cli)
target_compile_definitions(velmora-bench-check
  PRIVATE VELMORA_QUERY_PATH="$<TARGET_FILE:velmora-query>")
add_dependencies(velmora-bench-check velmora-query)
