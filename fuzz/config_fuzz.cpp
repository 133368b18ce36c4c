// The --config document: read from a file, then every section the services and the hub read.
#include <fstream>

#include "FuzzSupport.h"
#include "engine/app/Config.h"
#include "services/ServiceConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const auto file = fuzz::scratch() / "config.json";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Config::set(nlohmann::json::object());
  engine::Config::load(file);
  (void)services::parse_service_config(engine::Config::get());
  (void)engine::Config::section("AssignAdIds_Kiv");
  (void)services::parse_service_config_text(fuzz::text(data, size));
  return 0;
}
