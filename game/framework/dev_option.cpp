#include "game/framework/dev_option.h"

namespace game::DevOption {
namespace {
bool on = false;  // one per process, like the command line it comes from
}  // namespace

void Set(bool value) { on = value; }
bool On() { return on; }

}  // namespace game::DevOption
