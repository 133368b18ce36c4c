// Scene files as an attacker would write them: each is refused whole with one problem naming the
// file and the place, and builds nothing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "Harness.h"
#include "Probe.h"
#include "engine/core/Limits.h"
#include "engine/core/Project.h"
#include "engine/core/World.h"
#include "engine/render/ContentPath.h"

namespace {

namespace fs = std::filesystem;

// The first loop opens the objects and the second closes them, so 2 levels give o0 holding o1 with
// an empty child list. Each level adds two JSON levels, one for the object and one for its array.
std::string deep_children(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += R"({"id": "o)" + std::to_string(i) + R"(", "children": [)";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s;
}

std::string nested(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']');
}

// Every case must fail with exactly one problem, so a bad file cannot flood the report with
// follow-on errors.
TEST(HostileScenes, AreRefusedWholeNamingTheFileAndPlace) {
  testing_support::Harness h{testing_support::fixture_content()};
  Probe::register_type();
  std::string many = "[";
  // The loop runs up to and including the limit, so the list holds one object too many: 20001
  // against 20000. Only the first entry goes without a leading comma.
  for (std::size_t i = 0; i <= engine::limits::scene_objects; ++i) many += i ? ",{}" : "{}";
  many += "]";
  struct Case {
    std::string json;
    std::string problem;
  };
  // In the nested layer case the list's first bracket is at column 23 and already sits two levels
  // deep, so level 65 is its 63rd bracket, at column 85. The layer 4294967297 is 2^32 + 1, which
  // would turn into layer 1 if it were cut to 32 bits before the check.
  const Case cases[] = {
      {"[" + deep_children(2051) + "]", "bad.json: too deeply nested at line 1"},
      {R"([{"id": "a", "layer": )" + nested(8883) + "}]", "bad.json: too deeply nested at line 1, column 85"},
      {R"([{"id": "a", "components": [{"type": "Probe", "number": 1e400}]}])", "bad.json: number out of range at line 1, column 57: 1e400"},
      {R"([{"id": "a", "transform": {"pos": [1e300, 0]}}])", "field \"transform.pos\": the number is too large"},
      {R"([{"id": "a", "layer": 4294967297}])", "field \"layer\": unknown layer 4294967297"},
      {many, "a file holds at most 20000 objects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const engine::LoadResult r = engine::SceneLoader::build_text(c.json, "bad.json");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.roots.empty());
    ASSERT_EQ(r.problems.size(), 1u) << r.problems.front();
    EXPECT_NE(r.problems.front().find(c.problem), std::string::npos) << r.problems.front();
  }
  // Nesting up to the limit still builds.
  const engine::LoadResult ok = engine::SceneLoader::build_text("[" + deep_children(30) + "]", "ok.json");
  // Thirty objects inside the outer list make 61 JSON levels, just under the 64 the reader allows.
  ASSERT_TRUE(ok.ok()) << ok.problems.front();
  // A successful build leaves live objects behind, so they are removed by hand.
  for (engine::SceneObject* o : ok.roots) engine::destroy_immediate(o);
}

TEST(HostileScenes, ContentPathsStayInsideTheFolderAfterLinks) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path base = fs::temp_directory_path() / ("playrooms-links-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "content/art");
  // This name begins with "content" too, so a check that only compared the text of the paths would
  // take it for a part of the content folder.
  fs::create_directories(base / "content-old");
  std::ofstream(base / "secret.txt") << "outside";
  std::ofstream(base / "content-old/x.svg") << "<svg/>";
  std::ofstream(base / "content/art/in.svg") << "<svg/>";
  fs::create_symlink(base / "secret.txt", base / "content/art/out.svg");
  // A relative link is resolved from the folder holding it, so two steps up from content/art reach
  // the base folder.
  fs::create_symlink("../../content-old/x.svg", base / "content/art/sibling.svg");
  // This link leads to the parent of the content folder. A path through it may end outside, as
  // up/secret.txt does, or come back in, as up/content/art/in.svg does, and only the final place
  // counts.
  fs::create_symlink(base, base / "content/up");
  fs::create_symlink("in.svg", base / "content/art/alias.svg");
  testing_support::Harness h{base / "content"};
  // check_content_path is given no root, so the project's root has to point at this folder first.
  engine::Project::set_content_root(base / "content");
  struct Case {
    const char* path;
    bool allowed;
  };
  for (Case c : {Case{"art/in.svg", true}, Case{"art/alias.svg", true}, Case{"art/out.svg", false},
                 Case{"art/sibling.svg", false}, Case{"up/secret.txt", false}, Case{"up/content/art/in.svg", true}}) {
    std::string error;
    EXPECT_EQ(engine::check_content_path(c.path, error), c.allowed) << c.path << ": " << error;
    if (!c.allowed) {
      EXPECT_NE(error.find("leaves content/ through a link"), std::string::npos) << error;
    }
    // The resolver must agree with the check above, or a path accepted by one would be refused by
    // the other.
    EXPECT_EQ(engine::render_detail::resolve_content_path(base / "content", c.path).has_value(), c.allowed) << c.path;
  }
  fs::remove_all(base);
}

}  // namespace
