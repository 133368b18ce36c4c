/*
 * Loads a feature's shared libraries with dlopen and looks up their functions with dlsym.
 * OptionalLibraries::load tries the names of each library in turn, collects the opened ones, then
 * lets the caller's bind fill its table through a SymbolBinder over them. A failure on the way
 * leaves its text in error_, and an empty error_ is what counts as success.
 */
#include "engine/platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine::platform {

std::optional<DynamicLibrary> DynamicLibrary::open(const std::string& soname, std::string& error) {
  dlerror();  // clear a reason left by an earlier call
  void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    // dlerror may return null, which must not be assigned to a std::string.
    error = why ? why : "cannot be loaded";
    return std::nullopt;
  }
  return DynamicLibrary(soname, handle);
}

void* DynamicLibrary::find(const char* symbol) const { return handle_ ? dlsym(handle_, symbol) : nullptr; }

void* SymbolBinder::find(std::size_t library, const char* name) {
  void* address = library < libraries_.size() ? libraries_[library].find(name) : nullptr;
  if (!address) {
    missing_symbol_ = name;
    missing_from_ = library < libraries_.size() ? libraries_[library].soname()
                                                : fmt::format("library #{} (not in the list)", library);
  }
  return address;
}

std::vector<LibraryName> library_names(const std::vector<std::vector<std::string>>& sonames) {
  std::vector<LibraryName> names;
  for (const auto& alternatives : sonames) names.push_back({alternatives});
  return names;
}

OptionalLibraries::OptionalLibraries(std::string feature, std::string consequence, std::vector<LibraryName> libraries)
    : feature_(std::move(feature)), consequence_(std::move(consequence)), names_(std::move(libraries)) {}

bool OptionalLibraries::load(const std::function<void(SymbolBinder&)>& bind) {
  // Threads arriving during the first load wait here until it ends, so the ok_ they read below is
  // settled.
  std::call_once(once_, [&] {
    for (const LibraryName& name : names_) {
      std::string reason;
      std::optional<DynamicLibrary> lib;
      for (const std::string& soname : name.sonames) {
        std::string why;
        lib = DynamicLibrary::open(soname, why);
        if (lib) break;
        if (reason.empty()) reason = why;  // the first name's reason is the one that matters
      }
      if (!lib) {
        const std::string first = name.sonames.empty() ? std::string("(no name)") : name.sonames.front();
        error_ = fmt::format("cannot load {} ({})", first, reason.empty() ? "no name to load" : reason);
        break;
      }
      opened_.push_back(std::move(*lib));
    }
    // Reached without an error only if opened_ holds one library per entry of names_, in the same
    // order. The library numbers that bind passes rely on that.
    if (error_.empty()) {
      SymbolBinder binder(opened_);
      bind(binder);
      if (binder.failed()) error_ = fmt::format("{} has no function {}", binder.missing_from(), binder.missing_symbol());
    }
    ok_ = error_.empty();
    if (!ok_) log::warningf("{}: {}; {}", feature_, error_, consequence_);
  });
  return ok_;
}

}  // namespace engine::platform
