// What the C++ library throws when a container or string is misused, made
// small for setup.exe.
//
// The library's own versions throw std::length_error and its kin, whose
// constructors bring in the old reference-counted string and, behind it, the
// random-number device: about fifty kilobytes of a program that is copied
// with every product.  setup.exe never catches these types by name (every
// step ends in "Unknown" with -1 whatever the library threw), so its own
// versions throw one small type instead, and std::bad_alloc where memory ran
// out, as before.  A library function that needs another of them is still
// taken from the library; one that clashes with these fails the link.
#include <new>

namespace {
struct LibraryError {};
}  // namespace

namespace std {
[[noreturn]] void __throw_bad_alloc() { throw std::bad_alloc(); }
[[noreturn]] void __throw_bad_array_new_length() { throw std::bad_alloc(); }
[[noreturn]] void __throw_bad_cast() { throw LibraryError(); }
[[noreturn]] void __throw_bad_typeid() { throw LibraryError(); }
[[noreturn]] void __throw_bad_exception() { throw LibraryError(); }
[[noreturn]] void __throw_bad_function_call() { throw LibraryError(); }
[[noreturn]] void __throw_logic_error(const char*) { throw LibraryError(); }
[[noreturn]] void __throw_domain_error(const char*) { throw LibraryError(); }
[[noreturn]] void __throw_invalid_argument(const char*) { throw LibraryError(); }
[[noreturn]] void __throw_length_error(const char*) { throw LibraryError(); }
[[noreturn]] void __throw_out_of_range(const char*) { throw LibraryError(); }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { throw LibraryError(); }
[[noreturn]] void __throw_runtime_error(const char*) { throw LibraryError(); }
[[noreturn]] void __throw_range_error(const char*) { throw LibraryError(); }
[[noreturn]] void __throw_overflow_error(const char*) { throw LibraryError(); }
[[noreturn]] void __throw_underflow_error(const char*) { throw LibraryError(); }
}  // namespace std
