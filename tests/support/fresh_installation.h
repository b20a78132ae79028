// What a fresh installation must hold after the server's first start: the three
// templates, byte for byte, and the folders the configuration template names.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Lines each ended by CR LF.
std::string CrLfLines(const std::vector<std::string>& lines);

std::string ExpectedConfigurationTemplate();  // "Zorvane.ini"
std::string ExpectedPayMapTemplate();         // "mapmop.ini"
std::string ExpectedVatMapTemplate();         // "maptva.ini"
// Folders the template names, relative to the working folder, written with "/".
std::vector<std::string> ExpectedTemplateFolders();

}  // namespace testing_support
