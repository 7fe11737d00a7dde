/*
 * Reads and changes state owned by the level, tutorial, truck and camera classes on behalf of the
 * boat. Most links pass two gates: a macro decides at compile time whether the class is built in,
 * and its `scr` pointer decides at run time whether an instance exists. If either fails, getters
 * return null, false or -1 and setters do nothing, so callers must handle those values.
 */
#include "game/boat/boat_links.h"

#include "engine/core/object.h"
#include "engine/kits/virtual_camera.h"
#include "engine/render/camera.h"
#include "game/framework/sa.h"

// Each piece joins once its header and its source are both there (see the header).
#if __has_include("game/level/global_settings.h") && __has_include("game/level/global_settings.cpp")
#include "game/level/global_settings.h"
// Defined only when both files exist; a header without its source would compile but leave
// undefined symbols at link time.
#define CS_BOAT_HAS_GLOBAL_SETTINGS 1
#endif
#if __has_include("game/level/level_settings.h") && __has_include("game/level/level_settings.cpp")
#include "game/level/level_settings.h"
#define CS_BOAT_HAS_LEVEL_SETTINGS 1
#endif
#if __has_include("game/level/tutorial.h") && __has_include("game/level/tutorial.cpp")
#include "game/level/tutorial.h"
#define CS_BOAT_HAS_TUTORIAL 1
#endif
#if __has_include("game/economy/truck_manager.h") && __has_include("game/economy/truck_manager.cpp")
#include "game/economy/truck_manager.h"
#define CS_BOAT_HAS_TRUCK_MANAGER 1
#endif
#if __has_include("game/economy/virtual_cameras.h") && \
                  __has_include("game/economy/virtual_cameras.cpp")
#include "game/economy/virtual_cameras.h"
#define CS_BOAT_HAS_VIRTUAL_CAMERAS 1
#endif

namespace game::boat_links {

SaveData* Save() { return SA::SaveData.get(); }

// The attribute avoids an unused-parameter warning in builds where the body is compiled out.
void AddTotalTrash([[maybe_unused]] float amount) {
#ifdef CS_BOAT_HAS_GLOBAL_SETTINGS
    if (GlobalSettings* g = GlobalSettings::scr) g->totalTrash += amount;
#endif
}

void AddClearedTrash([[maybe_unused]] float amount) {
#ifdef CS_BOAT_HAS_GLOBAL_SETTINGS
    if (GlobalSettings* g = GlobalSettings::scr) g->totalClearedTrash += amount;
#endif
}

engine::Object* FullText() {
#ifdef CS_BOAT_HAS_GLOBAL_SETTINGS
    if (GlobalSettings* g = GlobalSettings::scr) return g->fullText;
#endif
    return nullptr;
}

bool IsGameFinish() {
#ifdef CS_BOAT_HAS_GLOBAL_SETTINGS
    if (GlobalSettings* g = GlobalSettings::scr) return g->isGameFinish;
#endif
    return false;
}

int ShipAmountValue() {
#ifdef CS_BOAT_HAS_LEVEL_SETTINGS
    if (LevelSettings* l = LevelSettings::scr) return static_cast<int>(l->shipAmount);
#endif
    return -1;
}

const std::vector<engine::Ref<engine::Object>>* EndSpots() {
#ifdef CS_BOAT_HAS_LEVEL_SETTINGS
    // Points at the level's own vector, so the result must not be kept beyond the life of the
    // level settings.
    if (LevelSettings* l = LevelSettings::scr) return &l->endSpots;
#endif
    return nullptr;
}

engine::Object* TutorialHint([[maybe_unused]] Hint hint) {
#ifdef CS_BOAT_HAS_TUTORIAL
    Tutorial* t = Tutorial::scr;
    if (!t) return nullptr;
    switch (hint) {
        case Hint::collect:
            return t->collectTutorial;
        case Hint::sell:
            return t->sellTutorial;
        case Hint::sellArrow:
            return t->sellArrow;
        case Hint::ship:
            return t->shipTutorial;
    }
#endif
    // Reached when the tutorial is not compiled in or when `hint` matches no case.
    return nullptr;
}

int CurrentTruck() {
#ifdef CS_BOAT_HAS_TRUCK_MANAGER
    if (TruckManager* m = TruckManager::scr) return static_cast<int>(m->currentTruck);
#endif
    return -1;
}

void ChangeTruckTo([[maybe_unused]] int kind) {
#ifdef CS_BOAT_HAS_TRUCK_MANAGER
    TruckManager* m = TruckManager::scr;
    // The early return matters for repeated calls: asking for the current kind again does not run
    // ChangeTruck a second time.
    if (!m || static_cast<int>(m->currentTruck) == kind) return;
    // The cast is unchecked, so `kind` must be a valid Trucks value. It is stored first, so
    // currentTruck already holds the new kind when ChangeTruck runs.
    m->currentTruck = static_cast<TruckManager::Trucks>(kind);
    m->ChangeTruck();
#endif
}

engine::Object* PlayerCam() {
#ifdef CS_BOAT_HAS_VIRTUAL_CAMERAS
    if (VirtualCameras* v = VirtualCameras::scr) return v->playerCam;
#endif
    return nullptr;
}

void SetFollowTarget(engine::Object& cam, engine::Transform& target) {
    auto* v = cam.GetComponent<engine::VirtualCamera>();
    if (!v) return;
    v->follow = &target.gameObject();
    // Called after `follow` is assigned, so the camera is told of the jump with the new target in
    // place.
    v->OnTargetObjectWarped();
}

void PlaceMainCamera(engine::Vec3 position) {
    if (engine::Camera* c = engine::Camera::main()) c->transform().SetPosition(position);
}

}  // namespace game::boat_links
