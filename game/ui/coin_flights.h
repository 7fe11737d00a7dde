#pragma once
// Coins flying from a sale to the coin label, a "+N" rising by the label, the label punching
// and counting up as each coin arrives, and the "+1" of a pickup rising where it was taken.
// Interface pieces made on demand under the label's canvas, never catching pointer input;
// stepped with real time so a paused game still settles them.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <cstdint>
#include <vector>

namespace engine {
class Object;
class RectTransform;
}  // namespace engine

namespace game {

class CoinFlights : public engine::Behaviour {
public:
    /// Seconds a coin flies; seconds a "+N" shows; seconds of the label's punch.
    static constexpr float kFlightTime = 0.5f;
    static constexpr float kTextTime = 0.8f;
    static constexpr float kPunchTime = 0.25f;
    /// A "+N" younger than this takes the next coins instead of a new text.
    static constexpr float kMergeTime = 0.3f;

    /// The widget coins fly to; when empty, the coin icon beside GlobalSettings' coin label
    /// (or the label itself).
    engine::Ref<engine::RectTransform> target;

    /// Starts a coin at `fromScreen` (pixels, origin bottom-left; off screen starts it at
    /// the screen's centre) worth `coins`.
    void Launch(engine::Vec2 fromScreen, int32_t coins);
    /// A "+amount" in `colour` that rises from `screen` (pixels, origin bottom-left) and fades.
    void Rise(engine::Vec2 screen, int32_t amount, engine::Color colour);
    void Update();
    /// While coins fly, the coin label shows the balance without them, so it counts up as
    /// each one lands.
    void LateUpdate();

    /// Coins in the air and their screen centres, in launch order.
    std::vector<engine::Vec2> CoinPositions() const;
    /// The "+N" texts showing by the label, newest last.
    std::vector<int32_t> TextAmounts() const;
    /// The risen "+N" texts of pickups showing, newest last.
    std::vector<int32_t> RiseAmounts() const;
    /// Coins flying now, summed.
    int64_t CoinsInAir() const;
    /// Local scale of the punched label now (1 at rest).
    float LabelScale() const;

private:
    struct Flight {
        engine::Ref<engine::Object> coin;
        engine::Vec2 from{0, 0};
        float elapsed = 0;
        int32_t coins = 0;
    };
    struct Label {
        engine::Ref<engine::Object> text;
        engine::Vec2 at{0, 0};
        float elapsed = 0;
        int32_t amount = 0;
        bool risen = false;  // a pickup's, not the label's
    };
    engine::RectTransform* Target();
    engine::RectTransform* Canvas();
    engine::Object* Piece(const char* name, bool text);
    void Place(engine::Object& piece, engine::Vec2 screen);
    void Arrive(int32_t coins);

    std::vector<Flight> flights_;
    std::vector<Label> labels_;
    std::vector<engine::Ref<engine::Object>> spare_;
    engine::Ref<engine::RectTransform> punched_;
    engine::Vec3 punchBase_{1, 1, 1};
    float punch_ = -1;       // seconds into the punch; < 0 while at rest
    bool counting_ = false;  // the label shows less than the balance
};

}  // namespace game
