// The marker an external journal export program keeps in the working folder while it
// works: a file named full stop, no-break space, full stop, no-break space, created
// empty. The server never creates it; it waits while an empty one exists.
#pragma once

namespace zorvane {

inline constexpr const char* kExportMarker = ".\xC2\xA0.\xC2\xA0";

}  // namespace zorvane
