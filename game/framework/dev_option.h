#pragma once
// The --dev option: the developer tools and their widgets stay in any build. Set at start-up;
// read by the hub's start-up and by the developer tools.

namespace game::DevOption {

void Set(bool on);
bool On();

}  // namespace game::DevOption
