#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace {

std::string LoaderError(const std::string& fallback) {
  const char* why = dlerror();
  return why ? why : fallback;
}

}  // namespace

DynamicLibrary::DynamicLibrary(const char* soname) {
  m_handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) m_error = LoaderError(std::string(soname) + ": cannot be opened");
}

void* DynamicLibrary::Symbol(const char* name) {
  if (!m_handle) return nullptr;
  dlerror();
  void* symbol = dlsym(m_handle, name);
  if (!symbol && m_error.empty()) m_error = LoaderError(std::string(name) + ": not found");
  return symbol;
}
