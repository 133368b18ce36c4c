// playrooms_lazy_libraries: prints the shared libraries the game opens only when a feature first
// needs them (so they are in no NEEDED list), one library a line as the SONAMEs tried in order,
// separated by spaces. Packaging turns them into package dependencies.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/MixerAudio.h"
#include "engine/media/VideoDecoder.h"
#include "engine/net/Http.h"

int main() {
  for (const auto& list : {engine::net::Http::optional_libraries(), engine::MixerAudio::optional_libraries(),
                           engine::VideoDecoder::optional_libraries()})
    for (const std::vector<std::string>& alternatives : list) {
      std::string line;
      for (const std::string& soname : alternatives) line += (line.empty() ? "" : " ") + soname;
      std::printf("%s\n", line.c_str());
    }
  return 0;
}
