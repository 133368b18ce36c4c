#pragma once
// Whether the tween helpers animate towards their value or from it back to where the object is.

#include "engine/ui/Fields.h"

namespace game {

enum class MoveTween { MoveTo, MoveFrom };
enum class RotateTween { RotateTo, RotateFrom };
enum class ScaleTween { ScaleTo, ScaleFrom };

}  // namespace game

template <>
struct engine::EnumNames<game::MoveTween> {
  static constexpr std::array<std::pair<game::MoveTween, std::string_view>, 2> values{
      {{game::MoveTween::MoveTo, "MoveTo"}, {game::MoveTween::MoveFrom, "MoveFrom"}}};
};
template <>
struct engine::EnumNames<game::RotateTween> {
  static constexpr std::array<std::pair<game::RotateTween, std::string_view>, 2> values{
      {{game::RotateTween::RotateTo, "RotateTo"}, {game::RotateTween::RotateFrom, "RotateFrom"}}};
};
template <>
struct engine::EnumNames<game::ScaleTween> {
  static constexpr std::array<std::pair<game::ScaleTween, std::string_view>, 2> values{
      {{game::ScaleTween::ScaleTo, "ScaleTo"}, {game::ScaleTween::ScaleFrom, "ScaleFrom"}}};
};
