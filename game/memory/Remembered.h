#pragma once
// What a prop keeps in a room's memory beyond where it stands: a component that derives from
// `Remembered` (besides engine::Behaviour) writes a few named values when the room is saved and
// gets them back when the room is entered again. Values are numbers or texts under short names;
// a value missing on restore (a state saved before the prop knew it) keeps the prop's own.
//
//   class Dust : public engine::Behaviour, public memory::Remembered {
//     void save_state(memory::PropState& s) const override { s.set("alpha", alpha()); }
//     void restore_state(const memory::PropState& s) override { if (auto a = s.number("alpha")) ... }
//   };
//
// The room's memory notices a change of these values like a move, so `save_state` must be cheap
// and give the same values for the same state (it runs about once a frame).

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game::memory {

class PropState {
 public:
  void set(std::string_view name, float value) { numbers_[std::string(name)] = value; }
  void set(std::string_view name, std::string_view text) { texts_[std::string(name)] = std::string(text); }
  std::optional<float> number(std::string_view name) const {
    auto it = numbers_.find(name);
    return it == numbers_.end() ? std::nullopt : std::optional<float>(it->second);
  }
  std::optional<std::string> text(std::string_view name) const {
    auto it = texts_.find(name);
    return it == texts_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool empty() const { return numbers_.empty() && texts_.empty(); }
  const std::map<std::string, float, std::less<>>& numbers() const { return numbers_; }
  const std::map<std::string, std::string, std::less<>>& texts() const { return texts_; }
  friend bool operator==(const PropState&, const PropState&) = default;

 private:
  std::map<std::string, float, std::less<>> numbers_;
  std::map<std::string, std::string, std::less<>> texts_;
};

class Remembered {
 public:
  virtual ~Remembered() = default;
  virtual void save_state(PropState& state) const = 0;
  virtual void restore_state(const PropState& state) = 0;
};

}  // namespace game::memory
