/*
 * Checks which addresses may be opened, how store addresses are built from a host and a package
 * id, and how an accepted address reaches the opener program. The first two tests use FakeLinks,
 * which lists accepted addresses in opened and starts nothing. The DesktopLinksTest fixture
 * instead puts a recording script in PATH, so a real child process is started. There the order
 * matters: open starts the child, waitpid lets it finish, and only then is its output read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "services/DesktopLinks.h"
#include "services/LinkCheck.h"
#include "services/Spawn.h"
#include "services/fakes/FakeServices.h"

namespace services {
namespace {

struct AddressCase {
  std::string address;
  bool accepted;
};

TEST(Links, AcceptsOnlyCheckedWebAndStoreAddresses) {
  const AddressCase cases[] = {
      {"https://play.google.com/store/apps/details?id=org.playrooms.game", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/a?b=c#d", true},
      {"https://user@host.example:8443/path", true},
      {"https://[::1]:8080/", true},
      {"https://example.org/?q=$(id);rm", true},  // harmless: handed over as one argument, never to a shell
      {"market://details?id=org.playrooms.game", true},
      {"", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html,<b>hi</b>", false},
      {"intent://scan#Intent;end", false},
      {"ftp://example.org", false},
      {"https://exa mple.org", false},
      {" https://example.org", false},
      {"https://example.org\n", false},
      {"https://example.org\t", false},
      {std::string("https://exa\0mple.org", 20), false},
      {"https://exämple.org", false},
      {"https://", false},
      {"https:example.org", false},
      {"https:///path", false},
      {"https://@/", false},
      {"-https://example.org", false},
      {"example.org", false},
      {"market://details?id=", false},
      {"market://details?id=org.x;y", false},
      {"market://search?q=games", false},
      {"market://details?id=org.x&referrer=y", false},
  };
  fakes::FakeLinks links;
  for (const auto& c : cases) {
    engine::log::Capture log;
    // Emptied for each case, so the size checked below is 1 for an accepted address and 0 for a
    // refused one.
    links.opened.clear();
    EXPECT_EQ(links.open(c.address), c.accepted) << c.address;
    EXPECT_EQ(links.opened.size(), c.accepted ? 1u : 0u) << c.address;
    if (!c.accepted) {
      EXPECT_TRUE(log.contains(engine::log::Level::error, "refused")) << c.address;
    }
  }
}

TEST(Links, StorePageIsBuiltFromHostAndValidatedPackage) {
  fakes::FakeLinks links("store.example.test", "com.maker.app");
  EXPECT_EQ(links.own_store_page(), "https://store.example.test/store/apps/details?id=com.maker.app");
  EXPECT_EQ(links.store_page("other_app.v2"), "https://store.example.test/store/apps/details?id=other_app.v2");
  // Several of these would change the meaning of the address if pasted in unchecked: "a&b=c" adds
  // a query field and "a/../b" brings in path steps. The empty id is refused too.
  for (const char* bad : {"", "a&b=c", "a b", "a/../b", "a%20b", "x?id=y", "ü"}) {
    engine::log::Capture log;
    EXPECT_EQ(links.store_page(bad), std::nullopt) << bad;
    EXPECT_FALSE(links.open_store_page(bad)) << bad;
    EXPECT_TRUE(log.contains(engine::log::Level::error, "not a valid package id")) << bad;
  }
  // Still empty after seven refused ids, so open_store_page stops before it opens anything.
  EXPECT_TRUE(links.opened.empty());
  EXPECT_TRUE(links.open_store_page("com.maker.other"));
  EXPECT_EQ(links.opened, std::vector<std::string>{"https://store.example.test/store/apps/details?id=com.maker.other"});
  EXPECT_EQ(links::store_app_address("com.maker.app"), "market://details?id=com.maker.app");
  EXPECT_EQ(links::store_page_address("bad host", "com.maker.app"), std::nullopt);
}

// Puts a fake xdg-open first in PATH that writes its argument count and arguments to a file.
class DesktopLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    old_path_ = path ? path : "";
    out_ = dir_.path() / "args.txt";
    const auto script = dir_.path() / "xdg-open";
    // printf repeats its format for each argument, so the file holds the argument count on its
    // first line and then one argument per line.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out_.string() << "'\n";
    // Without execute permission the script could not be started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The temporary folder goes first so that the script is found before a real xdg-open.
    setenv("PATH", (dir_.path().string() + ":" + old_path_).c_str(), 1);
  }
  // The environment belongs to the whole process, so later tests would otherwise keep finding the
  // script.
  void TearDown() override { setenv("PATH", old_path_.c_str(), 1); }

  services::testing::TempDir dir_;
  std::filesystem::path out_;
  std::string old_path_;
};

TEST_F(DesktopLinksTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  DesktopLinks links("play.google.com", "org.playrooms.game");
  // A shell would split this at & and ; and run the touch command. ${IFS} stands for the space,
  // since an address with a real space is refused before any program starts.
  const std::string address = "https://example.org/?a=1&b=$(touch${IFS}pwned);echo";
  ASSERT_TRUE(links.open(address));
  int status = 0;
  // Blocks until the child has exited, so args.txt is complete before it is read. The loop ends
  // when waitpid returns -1 because no child is left.
  while (waitpid(-1, &status, 0) > 0) {  // the fake opener is this process's only child
  }
  links.update(0);
  std::ifstream in(out_);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, address);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "pwned"));
  // A touch run by a shell would create the file in the current directory, so that is checked as
  // well as the temporary folder.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DesktopLinksTest, MissingOpenerOnlyLogs) {
  // The third argument replaces the name of the opener program. The address itself is valid, so
  // the false from open comes from the failed start, logged as a warning and not as a refusal.
  DesktopLinks links("play.google.com", "org.playrooms.game", "playrooms-no-such-opener");
  engine::log::Capture log;
  EXPECT_FALSE(links.open("https://example.org"));
  EXPECT_TRUE(log.contains(engine::log::Level::warning, "cannot start playrooms-no-such-opener"));
}

}  // namespace
}  // namespace services
