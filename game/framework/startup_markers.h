#pragma once
// Marker behaviours attached to the start-up object; they hold nothing and do nothing.

#include "engine/core/behaviour.h"

namespace game {

class Development : public engine::Behaviour {};
/// Distinct from the settings record SettingsData::OtherSettings.
class OtherSettings : public engine::Behaviour {};
class SDKScript : public engine::Behaviour {};

}  // namespace game
