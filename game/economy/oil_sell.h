#pragma once
// The oil sell station: when the loaded oil pumper stands still inside it, the whole load is
// taken at once. Over one second the boat's oil bag empties and the oil truck fills by the
// same amount, then 10 coins a unit are paid. Meanwhile a hose (a tube mesh along a five-point
// spline) comes up between the station and the boat, flows, and drains away again.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/task.h"

#include <array>
#include <cstdint>

namespace engine {
class Collider;
class MeshRenderer;
class Object;
class Spline;
class TubeMesh;
}  // namespace engine

namespace game {

class OilSell : public engine::Behaviour {
public:
    /// The boat's end of the hose; set at each sale to the boat's first oil bag piece.
    engine::Ref<engine::Object> targetPos;
    /// The station's end of the hose; authored.
    engine::Ref<engine::Object> liquidStartPos;
    /// The hose's five spline points, world space.
    std::array<engine::Vec3, 5> positions{};
    /// The hose is up and its flow animates.
    bool isLiquidSpline = false;
    /// Fractions of the hose per second that the thick stretches travel; authored.
    float modifierSpeed = 1;
    /// The hose's path; authored. Its object is detached from its parent at start.
    engine::Ref<engine::Spline> comp;
    /// The tube along `comp`; authored; needs two size keys.
    engine::Ref<engine::TubeMesh> hoseMesh;
    /// Draws the tube; authored.
    engine::Ref<engine::MeshRenderer> hoseMeshRenderer;

    void Start();
    /// Moves the hose's flow.
    void Update();
    /// Starts a sale for the stopped, loaded oil pumper (tag "Player").
    void OnTriggerStay(engine::Collider& other);

    /// Empties the bag into the oil truck over one second, then pays.
    engine::Task SellOil();
    /// Brings the hose up (`activate`) or drains it away.
    engine::Task TakeDyeFromPuddle(bool activate);

    /// The five hose points from liquidStartPos to targetPos, arched 15 m up.
    void CalculatePositions();
    /// Places the spline at the world origin and its points at `positions`.
    void SetSplinePositions();
    /// Takes the first two size keys of the hose mesh.
    void SetSizeKeys();
    /// First key back to 0..0.5 (while the hose is up).
    void ResetModifiers();
    /// Second key back to 0.5..1 (while the hose is up).
    void ResetSecondModifiers();
    /// Moves both keys along the hose by the frame time (while the hose is up).
    void StartSizing();

    /// Oil units taken by the current sale.
    int32_t OilAmount() const { return oilAmount; }
    /// Seconds of the hose's grow and drain phases.
    static constexpr float kLiquidTime = 0.15f;

private:
    bool KeyReady(int key);
    void MoveKey(int key, double start, double end);

    int32_t oilAmount = 0;
    int liquidSizeKey = -1;   // index into the hose mesh's size keys
    int liquidSizeKey2 = -1;
    float liquidTimeElapsed = 0;
    float liquidTime = kLiquidTime;
    bool warned = false;  // a hose without its pieces is reported once
};

}  // namespace game
