#pragma once
// The program folder and the user's clock as the core takes them.

#include <QString>
#include <string>

#include "platform/local_time.h"

namespace vantrel {

// The program folder with a trailing separator, in the file system's encoding.
std::string FolderWithSeparator(const QString& folder);

// Now, on the user's clock.
LocalTime CurrentLocalTime();

}  // namespace vantrel
