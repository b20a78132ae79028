# SQLite for the server (the Tavro database at the daily Z report): target zorvane_sqlite.
# Linux uses Debian's library. Debian has no mingw build, so the Windows build compiles
# the amalgamation, made from Debian's source package when first needed (network).
if(NOT WIN32)
  find_package(SQLite3 REQUIRED)
  add_library(zorvane_sqlite INTERFACE)
  target_link_libraries(zorvane_sqlite INTERFACE SQLite::SQLite3)
  return()
endif()

set(ZORVANE_SQLITE_DIR ${CMAKE_BINARY_DIR}/sqlite)
add_custom_command(
  OUTPUT ${ZORVANE_SQLITE_DIR}/sqlite3.c ${ZORVANE_SQLITE_DIR}/sqlite3.h
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/fetch-sqlite.sh ${ZORVANE_SQLITE_DIR}
  COMMENT "Making the SQLite amalgamation from Debian's source package"
  VERBATIM)
# Only built when something links it.
add_library(zorvane_sqlite STATIC EXCLUDE_FROM_ALL ${ZORVANE_SQLITE_DIR}/sqlite3.c)
target_include_directories(zorvane_sqlite SYSTEM PUBLIC ${ZORVANE_SQLITE_DIR})
# The server uses one connection from one thread and loads no extensions.
target_compile_definitions(zorvane_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
# Not our code: its warnings are not ours to fix.
target_compile_options(zorvane_sqlite PRIVATE -w)
