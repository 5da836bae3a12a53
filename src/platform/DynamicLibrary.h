#pragma once
// A shared library the program opens itself the first time a feature needs
// it, instead of linking it: a start that never uses the feature does not
// load the library and everything it depends on. The name is always a fixed
// soname from the program's own code, looked up where the dynamic linker
// looks; it never comes from input.
#include <map>
#include <memory>
#include <mutex>
#include <string>

// The libraries the program opens itself. Its package depends on theirs as
// on those of the libraries it links.
inline constexpr const char* kCurlLibrary = "libcurl.so.4";
inline constexpr const char* kSystemdLibrary = "libsystemd.so.0";
inline constexpr const char* kOpenedLibraries[] = {kCurlLibrary, kSystemdLibrary};

class DynamicLibrary {
 public:
  // Opens `soname` with every symbol bound at once. A library that opened
  // stays loaded for the rest of the run, as a linked one would.
  explicit DynamicLibrary(const char* soname);
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Points `fn` at the library's function `name` (declare `fn` as
  // decltype(&name), so the header's declaration checks every call). A
  // function the library lacks leaves `fn` null and the library failed.
  template <class Fn>
  void Bind(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(Symbol(name));
  }

  // "" while the library and every function bound so far were found, else
  // what was missing (the loader's own words).
  const std::string& Error() const { return m_error; }

 private:
  void* Symbol(const char* name);

  void* m_handle = nullptr;
  std::string m_error;
};

// A table of one library's functions: for a list macro LIST(X) that names
// them, the table declares `LIST(ORV_LIBRARY_POINTER)` and, in its
// `std::string Bind(DynamicLibrary& library)`, binds them with
// `LIST(ORV_LIBRARY_BIND)` and gives back library.Error() (or why the
// library cannot be set up). Each pointer has the type of the header's
// declaration and is looked up by that same name.
#define ORV_LIBRARY_POINTER(fn) decltype(&::fn) fn = nullptr;
#define ORV_LIBRARY_BIND(fn) library.Bind(fn, #fn);

struct LibraryTable {
  std::string error;  // why the library cannot be used; "" when it can
};

// The table `Api` (a LibraryTable) of `soname`, made on the first call for
// that name, from any thread, and kept for the rest of the run.
template <class Api>
const Api& LoadedLibrary(const char* soname) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<const Api>> loaded;
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<const Api>& api = loaded[soname];
  if (!api) {
    auto made = std::make_unique<Api>();
    DynamicLibrary library(soname);
    made->error = made->Bind(library);
    api = std::move(made);
  }
  return *api;
}
