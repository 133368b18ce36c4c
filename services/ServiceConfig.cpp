/*
 * Turns JSON settings into a ServiceConfig whose fields begin at their defaults and are
 * overwritten only by values that pass their check. Control runs from file to text to parsed
 * document, each entry point handing on to the next, and then to one reader function per section.
 * A rejected field is logged and skipped, so its neighbours still count, while an unreadable file,
 * malformed text or a document that is no object gives the defaults throughout.
 */
#include "services/ServiceConfig.h"

#include <cctype>
#include <cmath>
#include <initializer_list>

#include "engine/core/DataFile.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "services/LinkCheck.h"

namespace services {
namespace {

using nlohmann::json;

// Reads one section and names every field it rejects with its full path ("ads.admob.banner.delay").
class Reader {
 public:
  explicit Reader(std::string prefix) : prefix_(std::move(prefix)) {}

  // An empty prefix yields the bare key, which is how top-level sections are named; a Reader for
  // "ads.admob" turns "banner" into "ads.admob.banner".
  std::string path(std::string_view key) const { return prefix_.empty() ? std::string(key) : prefix_ + "." + std::string(key); }

  // The object at `key` of `parent`, or nullptr (logged when present but not an object).
  const json* object(const json& parent, std::string_view key) const {
    const auto it = parent.find(key);
    if (it == parent.end()) return nullptr;
    if (!it->is_object()) {
      engine::log::errorf("Config: {} must be an object; using the defaults", path(key));
      return nullptr;
    }
    // Points into `parent` without copying, so the document must outlive the pointer.
    return &*it;
  }

  // Only warns: an unknown key never stops the known ones from being read. The lists given by the
  // callers must therefore grow with each new field, or a valid field is reported as ignored.
  void unknown_keys(const json& object, std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : object.items()) {
      bool found = false;
      for (std::string_view k : known) found = found || key == k;
      if (!found) engine::log::warningf("Config: unknown field {} is ignored", path(key));
    }
  }

  std::string prefix_;
};

// Overwrites `plan` field by field, so what the section leaves out or gets wrong keeps the value
// `plan` came in with. For example, {"fill": false, "delay": -1} turns fills off, logs the delay
// and leaves delay_seconds as it was.
void read_plan(const json& network, const Reader& reader, std::string_view key, ads::AdLoadPlan& plan) {
  const json* section = reader.object(network, key);
  if (!section) return;
  const Reader inner(reader.path(key));
  inner.unknown_keys(*section, {"fill", "delay"});
  if (const auto it = section->find("fill"); it != section->end()) {
    if (it->is_boolean()) {
      plan.fills = it->get<bool>();
    } else {
      engine::log::errorf("Config: {} must be true or false; using {}", inner.path("fill"), plan.fills);
    }
  }
  if (const auto it = section->find("delay"); it != section->end()) {
    // is_number() has to come first: get<double>() throws on a string or a boolean. The finite
    // check matters for documents built in code, which can hold NaN or infinity.
    const bool ok = it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0;
    if (ok) {
      plan.delay_seconds = it->get<double>();
    } else {
      engine::log::errorf("Config: {} must be a number of seconds >= 0; using {}", inner.path("delay"),
                          plan.delay_seconds);
    }
  }
}

void read_ads(const json& document, ServiceConfig& config) {
  const Reader reader("ads");
  const json* ads = Reader("").object(document, "ads");
  if (!ads) return;
  reader.unknown_keys(*ads, {"admob", "applovin", "velto"});
  // Pairs each JSON key with the address of its plans inside `config`, so the loop below writes
  // straight into the caller's result.
  const std::pair<const char*, ads::NetworkAdPlans*> networks[] = {
      {"admob", &config.admob}, {"applovin", &config.applovin}, {"velto", &config.velto}};
  for (const auto& [name, plans] : networks) {
    const json* network = reader.object(*ads, name);
    if (!network) continue;
    const Reader inner(reader.path(name));
    if (std::string_view(name) == "velto") {
      inner.unknown_keys(*network, {"interstitial", "rewarded"});
    } else {
      inner.unknown_keys(*network, {"banner", "interstitial", "rewarded"});
    }
    for (ads::AdKind kind : {ads::AdKind::banner, ads::AdKind::interstitial, ads::AdKind::rewarded}) {
      // kind_name() supplies the JSON key here, so changing its texts changes which config fields
      // are found.
      read_plan(*network, inner, ads::kind_name(kind), plans->of(kind));
    }
  }
}

void read_remote(const json& document, ServiceConfig& config) {
  const Reader reader("remote_settings");
  const json* remote = Reader("").object(document, "remote_settings");
  if (!remote) return;
  reader.unknown_keys(*remote, {"address", "values", "delay"});
  if (const auto it = remote->find("address"); it != remote->end()) {
    const bool text = it->is_string();
    // A value that is not a string becomes an empty address, which lets the lines below run
    // without throwing; `text` then rejects it.
    const std::string address = text ? it->get<std::string>() : std::string();
    // Without a ':' find() gives npos and the whole address counts as the scheme, which then
    // matches neither accepted one.
    std::string scheme = address.substr(0, address.find(':'));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text && links::is_openable(address) && (scheme == "http" || scheme == "https")) {
      // Stored as written; only the copy in `scheme` was lowered.
      config.remote.address = address;
    } else {
      engine::log::errorf("Config: {} must be an http or https address; no remote settings are fetched",
                          reader.path("address"));
    }
  }
  if (const auto it = remote->find("values"); it != remote->end()) {
    if (it->is_object()) {
      // Even an empty object sets the optional, and a set optional takes the place of a fetch. The
      // values inside are not checked here.
      config.remote.inline_values = *it;
    } else {
      engine::log::errorf("Config: {} must be an object of key -> value; it is ignored", reader.path("values"));
    }
  }
  if (const auto it = remote->find("delay"); it != remote->end()) {
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0) {
      // Read whether or not "values" is present, though it only describes inline values.
      config.remote.inline_delay_seconds = it->get<double>();
    } else {
      engine::log::errorf("Config: {} must be a number of seconds >= 0; using 0", reader.path("delay"));
    }
  }
}

// Host and package are checked separately, so a bad host does not discard a good package id.
void read_store(const json& document, ServiceConfig& config) {
  const Reader reader("store");
  const json* store = Reader("").object(document, "store");
  if (!store) return;
  reader.unknown_keys(*store, {"host", "package"});
  if (const auto it = store->find("host"); it != store->end()) {
    if (it->is_string() && links::is_valid_host(it->get<std::string>())) {
      config.store_host = it->get<std::string>();
    } else {
      engine::log::errorf("Config: {} must be a host name; using {}", reader.path("host"), config.store_host);
    }
  }
  if (const auto it = store->find("package"); it != store->end()) {
    if (it->is_string() && links::is_valid_package_id(it->get<std::string>())) {
      config.package_id = it->get<std::string>();
    } else {
      engine::log::errorf("Config: {} must be letters, digits, '.' and '_'; using {}", reader.path("package"),
                          config.package_id);
    }
  }
}

}  // namespace

const char* network_state_name(NetworkState state) {
  switch (state) {
    case NetworkState::automatic: return "automatic";
    case NetworkState::offline: return "offline";
    case NetworkState::online: return "online";
  }
  // Reached only by a value outside the enum; the switch has no default so that compilers can warn
  // when a new state lacks a case.
  return "automatic";
}

ServiceConfig parse_service_config(const nlohmann::json& document) {
  ServiceConfig config;
  if (!document.is_object()) {
    engine::log::error("Config: the document must be a JSON object; using the service defaults");
    return config;
  }
  if (const auto it = document.find("data_dir"); it != document.end()) {
    // An empty path is refused like a wrong type. data_dir then stays empty, which start() may
    // fill from its own argument and Services otherwise replaces with the current folder.
    if (it->is_string() && !it->get<std::string>().empty()) {
      config.data_dir = it->get<std::string>();
    } else {
      engine::log::error("Config: data_dir must be a folder path; it is ignored");
    }
  }
  if (const auto it = document.find("pictures_dir"); it != document.end()) {
    // On rejection the optional stays unset, which means no copies of shared pictures.
    if (it->is_string() && !it->get<std::string>().empty()) {
      config.pictures_dir = it->get<std::string>();
    } else {
      engine::log::error("Config: pictures_dir must be a folder path; it is ignored");
    }
  }
  if (const auto it = document.find("network"); it != document.end()) {
    // A value that is not a string becomes empty text and ends in the error branch.
    const std::string state = it->is_string() ? it->get<std::string>() : std::string();
    if (state == "offline") {
      config.network = NetworkState::offline;
    } else if (state == "online") {
      config.network = NetworkState::online;
    } else {
      // "automatic" is refused here too: leaving the key out is how the file asks for it.
      // config.network still holds that default.
      engine::log::error("Config: network must be \"offline\" or \"online\"; the device decides");
    }
  }
  // The three readers write to separate fields, so their order affects only the order of log
  // lines.
  read_remote(document, config);
  read_store(document, config);
  read_ads(document, config);
  return config;
}

ServiceConfig parse_service_config_text(std::string_view text) {
  std::string error;
  const auto document = engine::parse_json(text, "the document", error);
  if (!document) {
    engine::log::errorf("Config: the document is not valid JSON ({}); using the service defaults", error);
    return {};
  }
  return parse_service_config(*document);
}

ServiceConfig load_service_config(const std::filesystem::path& file) {
  // A file named on the command line, not one of the data folder: a link to it is followed.
  engine::files::ReadResult read = engine::files::read_capped(file, engine::limits::json_bytes, engine::files::Links::follow);
  if (!read.ok()) {
    // A failed read without an error text is reported as a missing file.
    engine::log::errorf("Config: cannot read {} ({}); using the service defaults", file.string(),
                        read.error.empty() ? std::string("no such file") : read.error);
    return {};
  }
  // The result owns copies of everything it keeps, so `read` may end with this function.
  return parse_service_config_text(read.bytes);
}

}  // namespace services
