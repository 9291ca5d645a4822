#pragma once
// Failures while reading or rewriting a Windows executable image.
#include "base/Exception.h"

namespace sp {

// The bytes are not a PE image, or a header, table or offset in it is damaged.
SP_MESSAGE_EXCEPTION(EPeFormatError);
// The image is sound but cannot be rewritten safely (signed, no room for another section header ...).
SP_MESSAGE_EXCEPTION(EPeUnsupportedImage);

}  // namespace sp
