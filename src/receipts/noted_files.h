// Lists of files noted by path with the MD5 of their content, kept in a file of the
// working folder (one "<MD5>|<path>" a line) so that they outlive the server: a file of
// that name with other content is a new one.
#pragma once

#include <map>
#include <string>

#include "server/server.h"

namespace zorvane {

using NotedFiles = std::map<std::string, std::string>;  // path -> MD5 of its content

// The list in the working folder's file name; entries whose file is gone are left out.
NotedFiles ReadNotedFiles(const Server& server, const std::string& name);

// Written in one step: a server killed meanwhile leaves the old list or the new one. An
// empty list removes the file. False when it could not be written.
bool WriteNotedFiles(const Server& server, const std::string& name, const NotedFiles& files);

}  // namespace zorvane
