# The local HTTP interface's libraries: Debian's header-only cpp-httplib and
# nlohmann-json (target zorvane_http_libraries). The mingw build cannot search the
# Linux include folder, so their headers are copied into the build tree for it.
find_file(ZORVANE_HTTPLIB_HEADER httplib.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(ZORVANE_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(ZORVANE_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(COPY ${ZORVANE_HTTPLIB_HEADER} DESTINATION ${ZORVANE_THIRD_PARTY_INCLUDE})
get_filename_component(ZORVANE_JSON_DIR ${ZORVANE_JSON_HEADER} DIRECTORY)
file(COPY ${ZORVANE_JSON_DIR} DESTINATION ${ZORVANE_THIRD_PARTY_INCLUDE})

add_library(zorvane_http_libraries INTERFACE)
target_include_directories(zorvane_http_libraries SYSTEM INTERFACE ${ZORVANE_THIRD_PARTY_INCLUDE})
if(WIN32)
  target_link_libraries(zorvane_http_libraries INTERFACE ws2_32)
else()
  find_package(Threads REQUIRED)
  target_link_libraries(zorvane_http_libraries INTERFACE Threads::Threads)
endif()
