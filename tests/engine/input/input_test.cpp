// The input queue: frames of presses and releases, touches, keys, focus, and SDL's events.

#include <functional>

#include <SDL.h>
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "tests/support/RuntimeCases.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::PointerSource;
using engine::TouchPhase;
using T = InputEvent::Type;

class InputTest : public ::testing::Test {
 protected:
  // Only queues the event: the Input queries change when a frame takes it from the queue.
  static void send(T type, PointerSource source, long long id, glm::vec2 p) {
    Input::inject(InputEvent::pointer(type, source, id, p));
  }
  testing_support::Harness h{testing_support::fixture_content()};
};

TEST_F(InputTest, APressAndItsReleaseInOneBatchAreSeenInTwoFrames) {
  // Both sources must give the same result, as a touch also acts as mouse button 0. The release
  // and the second press wait in the queue, so three frames show down at (10, 20), up at (30, 40)
  // and down again; taken all at once, a short tap would be lost to the game.
  for (PointerSource source : {PointerSource::mouse, PointerSource::touch}) {
    send(T::pointer_down, source, 0, {10, 20});
    send(T::pointer_up, source, 0, {30, 40});
    send(T::pointer_down, source, 0, {50, 60});
    h.frame();
    EXPECT_TRUE(Input::get_mouse_button_down(0));
    EXPECT_TRUE(Input::get_mouse_button(0));
    EXPECT_FALSE(Input::get_mouse_button_up(0));
    EXPECT_EQ(Input::mouse_position(), glm::vec2(10, 20));
    h.frame();
    EXPECT_TRUE(Input::get_mouse_button_up(0));
    EXPECT_FALSE(Input::get_mouse_button(0));
    EXPECT_EQ(Input::mouse_position(), glm::vec2(30, 40));
    h.frame();
    EXPECT_TRUE(Input::get_mouse_button_down(0));
    send(T::pointer_up, source, 0, {50, 60});
    // The first frame shows the release and the second clears it, so the next source starts with
    // nothing held.
    h.frames(2);
    EXPECT_FALSE(Input::get_mouse_button(0));
    EXPECT_FALSE(Input::get_mouse_button_up(0));
  }
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
  // The device's id 77 is not passed on: the game sees finger 0.
  send(T::pointer_down, PointerSource::touch, 77, {100, 100});
  h.frame();
  ASSERT_EQ(Input::touch_count(), 1);
  EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::began);
  EXPECT_EQ(Input::get_touch(0).finger_id, 0);
  h.frame();
  EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::stationary);
  send(T::pointer_move, PointerSource::touch, 77, {130, 90});
  h.frame();
  EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::moved);
  // The change since the last frame: 130 - 100 = 30 and 90 - 100 = -10.
  EXPECT_EQ(Input::get_touch(0).delta_position, glm::vec2(30, -10));
  EXPECT_EQ(Input::mouse_position(), glm::vec2(130, 90));
  // A cancelled touch stays readable for one frame and releases the button as a lift would. After
  // that the list is empty and index 0 is out of range.
  send(T::pointer_cancel, PointerSource::touch, 77, {130, 90});
  h.frame();
  EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::canceled);
  EXPECT_TRUE(Input::get_mouse_button_up(0));
  h.frame();
  EXPECT_EQ(Input::touch_count(), 0);
  EXPECT_THROW(Input::get_touch(0), std::out_of_range);
}

TEST_F(InputTest, TheFirstFingerIsThePointerAndMultiTouchCanBeSwitchedOff) {
  for (bool multi : {true, false}) {
    Input::set_multi_touch_enabled(multi);
    send(T::pointer_down, PointerSource::touch, 1, {100, 100});
    send(T::pointer_down, PointerSource::touch, 2, {500, 500});
    h.frame();
    EXPECT_EQ(Input::touch_count(), multi ? 2 : 1);
    // The second finger moves, but the pointer follows the first, so the position ends at (110,
    // 100) and not (600, 600). With multi-touch off this finger was never counted, and its later
    // events leave no touch behind.
    send(T::pointer_move, PointerSource::touch, 2, {600, 600});
    send(T::pointer_up, PointerSource::touch, 1, {110, 100});
    h.frame();
    EXPECT_TRUE(Input::get_mouse_button_up(0));  // the first finger lifted
    EXPECT_EQ(Input::mouse_position(), glm::vec2(110, 100));
    send(T::pointer_up, PointerSource::touch, 2, {600, 600});
    h.frames(2);
    EXPECT_EQ(Input::touch_count(), 0);
    EXPECT_FALSE(Input::get_mouse_button(0));
  }
  Input::set_multi_touch_enabled(true);
}

TEST_F(InputTest, TheMouseActsAsATouchUnlessSwitchedOff) {
  for (bool simulate : {true, false}) {
    Input::set_mouse_simulates_touch(simulate);
    send(T::pointer_down, PointerSource::mouse, 0, {5, 5});
    // Only button 0 makes a touch: both buttons report down, yet the count is 1, or 0 with the
    // simulation off.
    send(T::pointer_down, PointerSource::mouse, 1, {5, 5});
    h.frame();
    EXPECT_TRUE(Input::get_mouse_button_down(0));
    EXPECT_TRUE(Input::get_mouse_button_down(1));
    EXPECT_EQ(Input::touch_count(), simulate ? 1 : 0);
    send(T::pointer_up, PointerSource::mouse, 0, {5, 5});
    send(T::pointer_up, PointerSource::mouse, 1, {5, 5});
    h.frames(2);
  }
  Input::set_mouse_simulates_touch(true);
}

// A gain adds 1 and a loss adds 100, so one total tells which notices came and how many: 100 is
// one loss, 101 a loss and a gain, and 200 would be two losses.
int focus_calls = 0;
struct FocusProbe : engine::Behaviour {
  void on_application_focus(bool focused) override { focus_calls += focused ? 1 : 100; }
};

TEST_F(InputTest, LosingFocusTellsActiveBehavioursAndLetsGoOfEverything) {
  engine::register_type<FocusProbe>("FocusProbe");
  // Only a can be called: b's component is disabled and c's object is inactive.
  h.load_fixture(R"([{"id": "a", "components": [{"type": "FocusProbe"}]},
                     {"id": "b", "components": [{"type": "FocusProbe", "enabled": false}]},
                     {"id": "c", "active": false, "components": [{"type": "FocusProbe"}]}])");
  focus_calls = 0;
  send(T::pointer_down, PointerSource::touch, 4, {1, 1});
  Input::inject(InputEvent::key_event(true, "space"));
  h.frame();
  Input::inject(InputEvent::focus(false));
  Input::inject(InputEvent::focus(false));  // a repeated notice
  h.frame();
  // One call in all: the second loss changes nothing because focus was already gone.
  EXPECT_EQ(focus_calls, 100);
  EXPECT_FALSE(Input::has_focus());
  // Whatever was held is ended in the same frame, as its real release might not arrive while
  // another window has the focus.
  EXPECT_TRUE(Input::get_mouse_button_up(0));
  EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::canceled);
  EXPECT_TRUE(Input::get_key_up("space"));
  h.focus(true);
  EXPECT_EQ(focus_calls, 101);
  h.key("escape");
  EXPECT_FALSE(Input::get_key("escape"));
}

TEST(SdlInput, EachEventArrivesOnceAndBackIsEscape) {
  const engine::SdlInputMapping map;
  struct Case {
    const char* name;
    SDL_Event event;
    std::size_t events;
    T type;
    std::string key;
  };
  const auto make = [](Uint32 type, auto&& fill) {
    SDL_Event e{};
    e.type = type;
    fill(e);
    return e;
  };
  // SDL can send the same contact as both a finger and a mouse event. The copies are marked by
  // SDL_TOUCH_MOUSEID and SDL_MOUSE_TOUCHID, and dropping them keeps one press from counting
  // twice. Where events is 0, nothing comes out and the type and key given are not compared.
  const Case cases[] = {
      {"mouse", make(SDL_MOUSEBUTTONDOWN, [](SDL_Event& e) { e.button.button = SDL_BUTTON_LEFT; }), 1, T::pointer_down, ""},
      {"mouse made from a touch",
       make(SDL_MOUSEBUTTONDOWN, [](SDL_Event& e) { e.button.which = SDL_TOUCH_MOUSEID; e.button.button = SDL_BUTTON_LEFT; }),
       0, T::pointer_down, ""},
      {"touch made from the mouse", make(SDL_FINGERDOWN, [](SDL_Event& e) { e.tfinger.touchId = SDL_MOUSE_TOUCHID; }), 0,
       T::pointer_down, ""},
      {"finger", make(SDL_FINGERMOTION, [](SDL_Event& e) { e.tfinger.touchId = 3; }), 1, T::pointer_move, ""},
      {"back key", make(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_AC_BACK; }), 1, T::key_down, "escape"},
      {"escape", make(SDL_KEYUP, [](SDL_Event& e) { e.key.keysym.sym = SDLK_ESCAPE; }), 1, T::key_up, "escape"},
      {"key repeat", make(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_a; e.key.repeat = 1; }), 0, T::key_down, ""},
      {"letter", make(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_a; }), 1, T::key_down, "a"},
      {"close", make(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_CLOSE; }), 1, T::quit, ""},
      {"focus", make(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; }), 1, T::focus, ""},
  };
  for (const Case& c : cases) {
    std::vector<InputEvent> out;
    engine::translate_sdl_event(c.event, map, out);
    ASSERT_EQ(out.size(), c.events) << c.name;
    if (!out.empty()) {
      EXPECT_EQ(out[0].type, c.type) << c.name;
      EXPECT_EQ(out[0].key, c.key) << c.name;
    }
  }
}

// What one runtime's devices did, another runtime's game never sees.
TEST_F(InputTest, TwoRuntimesSideBySideKeepTheirOwnInput) {
  // Takes the queued events without running a whole game frame.
  const auto frame = [] { Input::process_events(); };
  // Each case pairs a change with a check that turns true once the change is made, so the check
  // has to be false in a runtime to which nothing was done. The multi-touch switch is set directly
  // and needs no queue step.
  const testing_support::RuntimeCase cases[] = {
      {"key held", [&] { Input::inject(InputEvent::key_event(true, "a")); frame(); }, [] { return Input::get_key("a"); }},
      {"press", [&] { send(T::pointer_down, PointerSource::mouse, 0, {10, 20}); frame(); },
       [] { return Input::get_mouse_button(0) && Input::mouse_position() == glm::vec2(10, 20); }},
      {"focus", [&] { Input::inject(InputEvent::focus(false)); frame(); }, [] { return !Input::has_focus(); }},
      {"quit", [&] { Input::inject(InputEvent::quit()); frame(); }, [] { return Input::quit_requested(); }},
      {"multi-touch switch", [] { Input::set_multi_touch_enabled(false); }, [] { return !Input::multi_touch_enabled(); }},
  };
  testing_support::expect_second_runtime_starts_clean(cases);
}

}  // namespace
