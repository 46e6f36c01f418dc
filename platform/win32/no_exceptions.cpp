// The Windows program is built without exceptions. These take the place of
// the library's throwing allocation and its __throw_* failures, which would
// link in the unwinder and libstdc++'s exception and string classes (over
// 100 KB of a program file that is otherwise half that) for failures that
// can only end the program anyway: they are reported and end it, as any
// raised error. All of them are defined, so that none of the library's own
// copies is ever linked beside them (libstdc++ leaves these hooks to
// programs built without exceptions). Last, the terminate handler, which
// would bring a demangler and printf along.
#include <cstdlib>
#include <new>

#include "platform/win32/report.h"

namespace {

[[noreturn]] void fail(const char* what) {
  jadwal::platform::win32::reportAndEnd(nullptr, {"jadwal", what});
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  fail("out of memory");
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace std {

void __throw_bad_alloc() { fail("out of memory"); }
void __throw_bad_array_new_length() { fail("out of memory"); }
void __throw_bad_cast() { fail("bad cast"); }
void __throw_bad_typeid() { fail("bad typeid"); }
void __throw_bad_exception() { fail("bad exception"); }
void __throw_logic_error(const char* what) { fail(what); }
void __throw_domain_error(const char* what) { fail(what); }
void __throw_invalid_argument(const char* what) { fail(what); }
void __throw_length_error(const char* what) { fail(what); }
void __throw_out_of_range(const char* what) { fail(what); }
void __throw_out_of_range_fmt(const char* what, ...) { fail(what); }
void __throw_runtime_error(const char* what) { fail(what); }
void __throw_range_error(const char* what) { fail(what); }
void __throw_overflow_error(const char* what) { fail(what); }
void __throw_underflow_error(const char* what) { fail(what); }

}  // namespace std

// Linked statically, libstdc++'s default terminate handler would bring its
// demangler and printf along (some 80 KB) to print an exception's type on a
// console that a GUI program has not got. Nothing here throws, so terminate
// means a bug: end without the words.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
