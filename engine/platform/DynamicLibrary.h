#pragma once
// Optional shared libraries, opened when a feature first needs them instead of at process start.
//
// A feature (video decoding, HTTP, the sound mixer) declares a table of typed function pointers
// (`decltype(&::avformat_open_input)`, from the library's own headers) and the libraries they come
// from. `OptionalApi::get` opens each library by SONAME and resolves every entry of the table, all
// or nothing, once per process and from any thread. A library that is missing, or lacks one of the
// functions, costs one warning that names it (and the function); the feature then reports itself
// unavailable and the program goes on. Libraries stay loaded until the process ends: their global
// state (atexit handlers, threads, caches) may outlive any caller.

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine::platform {

class DynamicLibrary {
 public:
  // dlopen with every symbol bound now and kept local to the library. Empty, with `error` set to
  // the loader's reason, when the file is missing or cannot be loaded.
  static std::optional<DynamicLibrary> open(const std::string& soname, std::string& error);

  const std::string& soname() const { return soname_; }
  // The address of `symbol` in this library (or the libraries it loaded); nullptr when none.
  void* find(const char* symbol) const;

 private:
  DynamicLibrary(std::string soname, void* handle) : soname_(std::move(soname)), handle_(handle) {}
  std::string soname_;
  void* handle_ = nullptr;
};

// One library a feature needs: the SONAMEs to try, in order (a build may ship another flavour of
// the same library under a second name, such as libcurl-gnutls.so.4).
struct LibraryName {
  std::vector<std::string> sonames;
};

// The lists features publish (one list of SONAMEs a library, in order) as LibraryNames. Packaging
// reads the same published lists, so the package depends on every library the game may open.
std::vector<LibraryName> library_names(const std::vector<std::vector<std::string>>& sonames);

// Fills a function table from a set of opened libraries; the first name that cannot be found
// stops it, and later calls leave their slots untouched.
class SymbolBinder {
 public:
  explicit SymbolBinder(const std::vector<DynamicLibrary>& libraries) : libraries_(libraries) {}

  // Sets `slot` to the function `name` of library number `library` (its index in the feature's
  // list). The slot's type comes from the library's header, so calls through it are type-checked.
  template <class F>
    requires std::is_function_v<F>
  void operator()(std::size_t library, const char* name, F*& slot) {
    if (failed()) return;
    void* address = find(library, name);
    if (address) slot = reinterpret_cast<F*>(address);
  }

  bool failed() const { return !missing_symbol_.empty(); }
  const std::string& missing_symbol() const { return missing_symbol_; }
  const std::string& missing_from() const { return missing_from_; }

 private:
  void* find(std::size_t library, const char* name);
  const std::vector<DynamicLibrary>& libraries_;
  std::string missing_symbol_;
  std::string missing_from_;
};

// The libraries of one feature, loaded once; non-template part of OptionalApi.
class OptionalLibraries {
 public:
  // `feature` starts the log line ("Video"); `consequence` ends it ("videos will not play").
  OptionalLibraries(std::string feature, std::string consequence, std::vector<LibraryName> libraries);

  // Opens the libraries and runs `bind` the first time; true when everything resolved. Later calls
  // return the first answer without trying again. Safe to call from several threads.
  bool load(const std::function<void(SymbolBinder&)>& bind);
  // Why the load failed (empty while it has not, or before the first load).
  const std::string& error() const { return error_; }

 private:
  std::string feature_;
  std::string consequence_;
  std::vector<LibraryName> names_;
  std::vector<DynamicLibrary> opened_;
  std::once_flag once_;
  bool ok_ = false;
  std::string error_;
};

// A feature's function table `Api` with its libraries. `bind(binder, api)` names every entry:
//   b(0, "avformat_open_input", api.avformat_open_input); ...
template <class Api>
class OptionalApi {
 public:
  using Bind = void (*)(SymbolBinder&, Api&);
  OptionalApi(std::string feature, std::string consequence, std::vector<LibraryName> libraries, Bind bind)
      : libraries_(std::move(feature), std::move(consequence), std::move(libraries)), bind_(bind) {}

  // The table once every library opened and every function resolved; nullptr (after one warning
  // for the whole process) when something is missing.
  const Api* get() {
    const bool ok = libraries_.load([this](SymbolBinder& b) { bind_(b, api_); });
    return ok ? &api_ : nullptr;
  }
  bool available() { return get() != nullptr; }
  const std::string& error() const { return libraries_.error(); }

 private:
  OptionalLibraries libraries_;
  Bind bind_;
  Api api_{};
};

}  // namespace engine::platform

// Helpers for a function table written as one list, `X(library index, function name)`:
//   #define CURL_FUNCTIONS(X) X(0, curl_easy_init) X(0, curl_easy_cleanup)
//   struct CurlApi { CURL_FUNCTIONS(ENGINE_LIBRARY_SLOT) };
//   void bind(SymbolBinder& binder, CurlApi& api) { CURL_FUNCTIONS(ENGINE_LIBRARY_BIND) }
// A slot takes the type of the header's declaration; the bind line expects `binder` and `api`.
#define ENGINE_LIBRARY_SLOT(library, name) decltype(&::name) name = nullptr;
#define ENGINE_LIBRARY_BIND(library, name) binder(library, #name, api.name);
// A header's version macro as text, for SONAMEs: "libfoo.so." ENGINE_LIBRARY_TEXT(FOO_MAJOR).
#define ENGINE_LIBRARY_TEXT_(x) #x
#define ENGINE_LIBRARY_TEXT(x) ENGINE_LIBRARY_TEXT_(x)
