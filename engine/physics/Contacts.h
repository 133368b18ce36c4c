#pragma once
// Internal: contact pairs and their events.
//
// Box2D reports touching contacts through the listener (inside the step, or when a fixture goes
// away); pairs without a dynamic body, which Box2D never pairs, are marked by our own overlap test.
// After each step collect() turns the state of every pair that can have changed (Box2D reported
// on it, our overlap test marked it this step or the last, or a body of it is awake) into events
// (enter, stay once a step, exit, or exit then enter when a trigger flag changed the pair's kind),
// in pair-key order; a resting room's pairs are not looked at. Then
// deliver() hands them to the behaviours of both objects that override that hook. A phase nobody
// on either object listens to costs nothing: its event is not built (an enter nobody hears is only
// marked as delivered, so a listener added later still gets the stays and the exit), and stays are
// looked for only while some object handles them. Handlers may change anything: each
// delivery re-checks that the pair, both colliders and the receiving object still stand, and a
// collider that leaves (disabled, deactivated, destroyed) gets its exits at once through drop().

#include <array>
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

namespace engine::detail {

class ContactTracker final : public b2ContactListener, public b2ContactFilter {
 public:
  // `colliders` is every registered collider (read when the objects' contact hooks may have changed).
  ContactTracker(const std::array<std::uint32_t, 32>& layer_masks, const std::vector<Collider2D*>& colliders)
      : layer_masks_(layer_masks), colliders_(colliders) {}

  // Box2D callbacks: bookkeeping only, never game code.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // Called for each contact of every island Box2D solved: its bodies may have been woken there.
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  // Rigidbodies Box2D named since the last take (a contact began or ended, or an island was solved):
  // apart from those the engine wakes itself, only these can have woken.
  std::vector<Rigidbody2D*>& touched() { return touched_; }

  // The two overlap in this step (pairs Box2D does not track: no dynamic body, a trigger involved).
  void mark_overlap(b2Fixture& a, b2Fixture& b, std::uint32_t step);
  // Turns the pairs' states after step `step` into events. Only pairs that can have changed are
  // looked at: those Box2D reported on or our overlap test marked (this step or the last), and for
  // their stays those of colliders on `awake_bodies` or of colliders whose objects handle stays,
  // whichever are fewer.
  void collect(std::uint32_t step, const std::vector<b2Body*>& awake_bodies);
  // A collider was registered: its object's hooks are read before its first event.
  void note_collider_added() { hooks_stale_ = true; }
  // Delivers the events of the last collect().
  void deliver();
  // Forgets every pair of `c`; with `notify`, delivers their exits before returning (the last
  // thing it does, so a handler may even destroy `c`).
  void drop(Collider2D& c, bool notify);
  bool touching(const Collider2D& a, const Collider2D& b) const;
  std::size_t pair_count() const { return pairs_.size(); }

 private:
  enum class What : std::uint8_t { enter, stay, exit };
  struct Pair {
    std::uint64_t key = 0;            // (lower seq << 32) | higher seq
    Collider2D* a = nullptr;          // the collider with the lower seq
    Collider2D* b = nullptr;
    b2Contact* contact = nullptr;     // a touching Box2D contact of the pair, if any
    b2Body* body_a = nullptr;         // bodies of `contact`'s fixtures, valid while it is set
    b2Body* body_b = nullptr;
    bool sensor = false;              // kind of the fixtures now touching (set with each Begin)
    bool a_static = false, b_static = false;  // body_a / body_b is static (never awake)
    int box2d_touching = 0;           // Begin minus End
    std::uint32_t overlap_step = ~0u; // step of our own overlap test that found it
    bool reported = false;            // enter delivered or queued, exit not yet
    bool trigger = false;             // kind of the reported contact
    bool entered_a = false, entered_b = false;  // which sides have had the enter
    bool dead = false;                // ended in collect: erased at its end
  };
  struct Event {
    std::uint64_t key;
    What what;
    bool trigger;
    bool entered_a, entered_b;        // exits: the sides that had the enter
    bool silent;                      // nobody listened when it was made: only its bookkeeping runs
    Ref<Collider2D> a, b;
    glm::vec2 velocity_a{0}, velocity_b{0};
    int point_count = 0;
    std::array<glm::vec2, 2> points{};
    std::array<float, 2> separations{};
    glm::vec2 normal{0};              // from a towards b
  };

  static std::uint64_t key_of(const Collider2D& a, const Collider2D& b);
  Pair* find(std::uint64_t key);
  const Pair* find(std::uint64_t key) const;
  Pair& get_or_add(Collider2D& a, Collider2D& b);
  static void forget_key(Collider2D& c, std::uint64_t key);
  Event make_event(const Pair& p, What what, bool trigger) const;
  // Whether a behaviour of either object overrides the hook of that phase (as last read).
  static bool heard(const Pair& p, What what, bool trigger);
  // Reads every collider's object's hooks again when a collider came or went or some object's
  // hooks changed since the last read.
  void refresh_hooks();
  void deliver_one(const Event& e);
  void deliver_side(const Event& e, bool side_b);

  const std::array<std::uint32_t, 32>& layer_masks_;
  void touch(b2Contact& contact);

  std::vector<Pair> pairs_;           // sorted by key
  std::vector<Rigidbody2D*> touched_;
  std::vector<Event> events_;
  std::vector<Event> delivering_;
  std::vector<std::uint64_t> changed_;       // pairs Box2D reported on since the last collect
  std::vector<std::uint64_t> overlapped_;    // pairs our overlap test marked since the last collect
  std::vector<std::uint64_t> overlapped_before_;  // ... and in the step before (they may end now)
  std::vector<std::uint64_t> candidates_;     // the step's events while deliver() walks them (only a step delivers)
  const std::vector<Collider2D*>& colliders_;
  std::vector<Collider2D*> stay_colliders_;   // colliders whose objects handle stays (as last read)
  bool hooks_stale_ = true;
  unsigned hooks_epoch_ = 0;                  // BehaviourAccess::contact_hooks_epoch() at the last read
};

}  // namespace engine::detail
