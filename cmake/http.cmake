# The local HTTP interface's libraries (target zorvane_http_libraries): Debian's
# cpp-httplib and nlohmann-json. Linux links Debian's httplib library with the
# definitions it was built with. The mingw build cannot use either from the Linux
# include folder: it takes httplib's single header from Debian's source package
# (fetched once, at configure time) and a copy of the JSON headers.
add_library(zorvane_http_libraries INTERFACE)
if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ZORVANE_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  find_package(nlohmann_json REQUIRED)
  find_package(Threads REQUIRED)
  target_link_libraries(zorvane_http_libraries INTERFACE PkgConfig::ZORVANE_HTTPLIB nlohmann_json::nlohmann_json
                                                         Threads::Threads)
  return()
endif()

set(ZORVANE_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
if(NOT EXISTS ${ZORVANE_THIRD_PARTY_INCLUDE}/httplib.h)
  message(STATUS "Taking httplib.h from Debian's source package of cpp-httplib")
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/fetch-httplib.sh ${ZORVANE_THIRD_PARTY_INCLUDE}
                  RESULT_VARIABLE ZORVANE_FETCH_RESULT)
  if(NOT ZORVANE_FETCH_RESULT EQUAL 0)
    message(FATAL_ERROR "cmake/fetch-httplib.sh failed (network, or deb-src of bookworm unreachable)")
  endif()
endif()
find_file(ZORVANE_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
get_filename_component(ZORVANE_JSON_DIR ${ZORVANE_JSON_HEADER} DIRECTORY)
file(COPY ${ZORVANE_JSON_DIR} DESTINATION ${ZORVANE_THIRD_PARTY_INCLUDE})
target_include_directories(zorvane_http_libraries SYSTEM INTERFACE ${ZORVANE_THIRD_PARTY_INCLUDE})
target_link_libraries(zorvane_http_libraries INTERFACE ws2_32)
