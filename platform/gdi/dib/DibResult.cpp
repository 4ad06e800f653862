#include "platform/gdi/dib/DibResult.h"

namespace plt::gdi {

DibError refuse(const char* reason) { return DibError{reason}; }

} // namespace plt::gdi
