// Input scripts (--script): parsing must refuse anything bad with an error naming the step.
#include "FuzzSupport.h"
#include "engine/app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  std::string error;
  auto script = engine::InputScript::parse(fuzz::text(data, size), error);
  if (!script && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
