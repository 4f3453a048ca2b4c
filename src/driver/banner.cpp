// The banner lines the driver prints first.
#include "driver/banner.h"

namespace tav {
const char* const BANNER_TEXT =
    "\nTAV version 0.82.2047\ntav11: compiles a small Pascal to 68HC11 assembly\n";
}  // namespace tav
