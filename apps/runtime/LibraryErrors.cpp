// The C++ library reports a misuse (a string grown past its maximum, an index out of range) through
// these functions. The library's own versions raise std::length_error and its kin, whose classes keep
// their message in the library's older string type: linking them brings in both of the library's string
// implementations and, through them, std::random_device, some 80 KB in all. Defined here, they raise the
// system's own Exception with the same message instead (the programs catch Exception and std::exception
// alike), and the library's versions stay out of the link. Every function that the library defines
// beside them is defined here too, so that none of them can pull the library's object back in.
#include <bits/functexcept.h>

#include <new>
#include <typeinfo>

#include "base/Exception.h"

namespace sp {
namespace {

SP_MESSAGE_EXCEPTION(ELibraryError);

[[noreturn]] void RaiseLibraryError(const char* what) { throw ELibraryError(what ? what : "C++ library error"); }

}  // namespace
}  // namespace sp

namespace std {

void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_logic_error(const char* what) { sp::RaiseLibraryError(what); }
void __throw_domain_error(const char* what) { sp::RaiseLibraryError(what); }
void __throw_invalid_argument(const char* what) { sp::RaiseLibraryError(what); }
void __throw_length_error(const char* what) { sp::RaiseLibraryError(what); }
void __throw_out_of_range(const char* what) { sp::RaiseLibraryError(what); }
// The format's arguments (the index and the size) are left out of the message.
void __throw_out_of_range_fmt(const char* format, ...) { sp::RaiseLibraryError(format); }
void __throw_runtime_error(const char* what) { sp::RaiseLibraryError(what); }
void __throw_range_error(const char* what) { sp::RaiseLibraryError(what); }
void __throw_overflow_error(const char* what) { sp::RaiseLibraryError(what); }
void __throw_underflow_error(const char* what) { sp::RaiseLibraryError(what); }
void __throw_ios_failure(const char* what) { sp::RaiseLibraryError(what); }
void __throw_ios_failure(const char* what, int) { sp::RaiseLibraryError(what); }
void __throw_system_error(int) { sp::RaiseLibraryError("system error"); }
void __throw_future_error(int) { sp::RaiseLibraryError("future error"); }

}  // namespace std
