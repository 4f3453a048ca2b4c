// The banner: a blank line, the version line and one line about the tool.
#pragma once

namespace tav {
extern const char* const BANNER_TEXT;
}  // namespace tav
