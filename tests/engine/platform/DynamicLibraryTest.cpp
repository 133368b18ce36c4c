// Optional libraries: a table binds all or nothing, and a missing library or function costs one
// warning for the whole process, naming it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DynamicLibrary.h"

using engine::platform::LibraryName;
using engine::platform::OptionalApi;
using engine::platform::SymbolBinder;

namespace {

// libm is on every machine and its functions have declarations in <cmath> to type the slots.
struct MathApi {
  // Both slots start null, and bind_math fills them through a SymbolBinder. The pointer types let
  // the test call the functions directly, without a cast.
  decltype(&::cos) cos_fn = nullptr;
  decltype(&::hypot) hypot_fn = nullptr;
};

struct Case {
  const char* label;
  // Each LibraryName holds alternative file names for one library, so two names in one entry are
  // two spellings to try, while two entries are two separate libraries.
  std::vector<LibraryName> libraries;
  std::size_t cos_library;       // index of the library cos is bound from
  const char* second_function;  // bound after cos, from library #second_library
  std::size_t second_library;
  bool available;
  const char* warning;  // text of the one warning, empty when none
};

class OptionalApiTest : public ::testing::TestWithParam<Case> {};

// These globals carry the current case into bind_math, which is handed over as a plain function
// pointer and can capture nothing. Set all three before building the OptionalApi, as both tests
// do.
std::size_t g_cos_library = 0;
const char* g_second = nullptr;
std::size_t g_second_library = 0;

// Asks for cos first and the second function after it, each from its own library index. It reports
// nothing itself; whether the table is usable shows only through the OptionalApi.
void bind_math(SymbolBinder& b, MathApi& api) {
  b(g_cos_library, "cos", api.cos_fn);
  b(g_second_library, g_second, api.hypot_fn);
}

TEST_P(OptionalApiTest, BindsAllOrNothingWithOneWarning) {
  const Case& c = GetParam();
  g_cos_library = c.cos_library;
  g_second = c.second_function;
  g_second_library = c.second_library;
  // The capture must exist before the api is first asked, or the single warning would be missed.
  engine::log::Capture log;
  engine::log::set_console(false);
  OptionalApi<MathApi> api("Maths", "sums are off", c.libraries, &bind_math);
  const MathApi* table = api.get();
  EXPECT_EQ(table != nullptr, c.available);
  EXPECT_EQ(api.get(), table) << "a second call gives the first answer";
  EXPECT_EQ(api.available(), c.available);
  if (c.available) {
    // A fatal check, because the next lines call through the table's pointers.
    ASSERT_NE(table->cos_fn, nullptr);
    EXPECT_DOUBLE_EQ(table->cos_fn(0.0), 1.0);
    EXPECT_DOUBLE_EQ(table->hypot_fn(3.0, 4.0), 5.0);
    EXPECT_TRUE(api.error().empty());
    EXPECT_EQ(log.count(engine::log::Level::warning), 0);
  } else {
    // By now the api has been asked three times, twice by get() and once by available(), so a
    // single line shows that the failure is remembered. The fatal check also protects front()
    // below.
    ASSERT_EQ(log.lines().size(), 1u) << "one line however often it is asked";
    const auto line = log.lines().front();
    EXPECT_EQ(line.level, engine::log::Level::warning);
    EXPECT_NE(line.message.find(c.warning), std::string::npos) << line.message;
    // A result of 0 from rfind with start position 0 means that the message begins with this
    // prefix.
    EXPECT_EQ(line.message.rfind("Maths: ", 0), 0u) << line.message;
    EXPECT_NE(line.message.find("; sums are off"), std::string::npos) << line.message;
    EXPECT_NE(api.error().find(c.warning), std::string::npos);
  }
  engine::log::set_console(true);
}

// The label becomes part of the test name, so it must be unique and use only letters and digits.
// An index past the list, such as 3 with one library, must end in a warning like any missing
// function.
INSTANTIATE_TEST_SUITE_P(
    Tables, OptionalApiTest,
    ::testing::Values(
        Case{"Present", {{{"libm.so.6"}}}, 0, "hypot", 0, true, ""},
        Case{"SecondNameOfALibraryIsTried", {{{"libplayrooms-missing.so.1", "libm.so.6"}}}, 0, "hypot", 0, true, ""},
        Case{"FunctionFromTheSecondLibrary", {{{"libc.so.6"}}, {{"libm.so.6"}}}, 1, "hypot", 1, true, ""},
        Case{"MissingLibrary", {{{"libplayrooms-missing.so.1"}}}, 0, "hypot", 0, false, "cannot load libplayrooms-missing.so.1 ("},
        Case{"MissingSecondLibrary", {{{"libm.so.6"}}, {{"libplayrooms-missing.so.2"}}}, 0, "hypot", 0, false,
             "cannot load libplayrooms-missing.so.2"},
        Case{"MissingFunction", {{{"libm.so.6"}}}, 0, "playrooms_no_such_function", 0, false,
             "libm.so.6 has no function playrooms_no_such_function"},
        Case{"CosFromALibraryWithoutIt", {{{"libc.so.6"}}, {{"libm.so.6"}}}, 0, "hypot", 1, false,
             "libc.so.6 has no function cos"},
        Case{"LibraryIndexOutOfTheList", {{{"libm.so.6"}}}, 0, "hypot", 3, false, "has no function hypot"},
        Case{"NoNameToTry", {LibraryName{}}, 0, "hypot", 0, false, "cannot load (no name)"}),
    [](const auto& info) { return std::string(info.param.label); });

// Uses a function that does not exist, so eight threads race into the failing path and must still
// cause one warning between them.
TEST(OptionalApi, ThreadsAskingAtOnceLoadOnceAndAgree) {
  g_cos_library = 0;
  g_second = "playrooms_no_such_function";
  g_second_library = 0;
  engine::log::Capture log;
  engine::log::set_console(false);
  OptionalApi<MathApi> api("Maths", "sums are off", {{{"libm.so.6"}}}, &bind_math);
  std::vector<std::thread> threads;
  // Starting at -1 tells an unanswered slot from a "no". Each thread writes only its own element,
  // and the results are read after all joins, so no lock is needed.
  std::vector<int> answers(8, -1);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { answers[i] = api.available() ? 1 : 0; });
  for (auto& t : threads) t.join();
  for (int a : answers) EXPECT_EQ(a, 0);
  EXPECT_EQ(log.count(engine::log::Level::warning), 1);
  engine::log::set_console(true);
}

}  // namespace
