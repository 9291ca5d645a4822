// The C++ runtime's handler for an exception that nobody catches prints the exception's type, which
// links the runtime's whole name demangler (some 45 KB) into the program. The setup catches every error
// it reports, so a quiet handler that only ends the process takes its place; defining it here keeps the
// runtime's own out of the link.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
