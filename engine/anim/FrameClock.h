#pragma once
// Where the frame stands relative to the animate phase. A tween, clip or emitter started during a
// frame before the animate phase began at this frame's time, so that phase must not advance it by
// the frame's whole duration (it would finish a frame early).

namespace engine::anim_detail {

// Called by the animate hook before it advances anything, and by a frame-end hook.
void mark_animated();
void mark_frame_ended();
// True while a frame runs and its animate phase has not begun yet.
bool before_animate_this_frame();
// The frame time the animate phase advances by (the frame's, also when asked from a fixed step).
float frame_delta(bool ignore_time_scale);

}  // namespace engine::anim_detail
