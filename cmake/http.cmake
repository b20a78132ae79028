# The local HTTP interface's libraries (target zorvane_http_libraries): cpp-httplib and
# nlohmann-json from Debian. httplib is used as its single header, taken from Debian's
# source package (fetched once into build/third_party, shared by the presets): Debian's
# binary package splits it into a Linux library built with a listen backlog of 5, which
# drops connections when a hundred tills post at once, and mingw could not link it.
add_library(zorvane_http_libraries INTERFACE)
set(ZORVANE_THIRD_PARTY_INCLUDE ${CMAKE_SOURCE_DIR}/build/third_party/include)
file(LOCK ${CMAKE_SOURCE_DIR}/build/third_party.lock)
if(NOT EXISTS ${ZORVANE_THIRD_PARTY_INCLUDE}/httplib.h)
  message(STATUS "Taking httplib.h from Debian's source package of cpp-httplib")
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/fetch-httplib.sh ${ZORVANE_THIRD_PARTY_INCLUDE}
                  RESULT_VARIABLE ZORVANE_FETCH_RESULT)
  if(NOT ZORVANE_FETCH_RESULT EQUAL 0)
    message(FATAL_ERROR "cmake/fetch-httplib.sh failed (network, or deb-src of bookworm unreachable)")
  endif()
endif()
# The JSON headers beside it: the mingw build cannot search the Linux include folder.
find_file(ZORVANE_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_CACHE REQUIRED)
get_filename_component(ZORVANE_JSON_DIR ${ZORVANE_JSON_HEADER} DIRECTORY)
file(COPY ${ZORVANE_JSON_DIR} DESTINATION ${ZORVANE_THIRD_PARTY_INCLUDE})
file(LOCK ${CMAKE_SOURCE_DIR}/build/third_party.lock RELEASE)

target_include_directories(zorvane_http_libraries SYSTEM INTERFACE ${ZORVANE_THIRD_PARTY_INCLUDE})
# Connections of many tills at once wait for the listener instead of being dropped.
target_compile_definitions(zorvane_http_libraries INTERFACE CPPHTTPLIB_LISTEN_BACKLOG=256)
if(WIN32)
  target_link_libraries(zorvane_http_libraries INTERFACE ws2_32)
else()
  find_package(Threads REQUIRED)
  target_link_libraries(zorvane_http_libraries INTERFACE Threads::Threads)
endif()
