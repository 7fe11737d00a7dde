#pragma once
// An editing aid that bakes a colour gradient into an image: Create or Refresh (buttons of
// the developer inspector) draw the gradient into a picture one pixel wide and `quality`
// pixels high, write it with its sprite file into the content's Textures folder under
// `uniqueID`, and give that sprite to the image on the same object. Nothing runs by itself;
// the baked files are content to commit like any other.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace game {

/// One colour of a gradient at `time` (0 bottom .. 1 top of the baked picture).
struct GradientKey {
    static constexpr bool kIsRecord = true;
    float time = 0;
    engine::Color color;
};

class UIGradientScript : public engine::Behaviour {
public:
    /// Characters a generated uniqueID is drawn from, and its length.
    static constexpr const char* kKeyGlyphs = "abcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr int kKeyLength = 6;

    std::vector<GradientKey> gradient;  ///< Authored; sorted by time when evaluated.
    std::string uniqueID;               ///< File name of the baked picture; generated if empty.
    bool setGradient = false;           ///< The gradient is in use (the inspector shows it).
    bool createButton = false;          ///< Inspector button: Create.
    bool refreshButton = false;         ///< Inspector button: Refresh.

    /// Logs "Create", then bakes.
    void Create();
    /// Forgets uniqueID (a new file), then bakes.
    void Refresh();
    /// Bakes the gradient: the picture, its file and the image's sprite. Logs "SetColor".
    void SetColor();

    /// The gradient's colour at `t` (clamped to 0..1); white without keys.
    static engine::Color Evaluate(const std::vector<GradientKey>& keys, float t);
    /// `quality` rows of straight-alpha RGBA, row i at i / quality, from the top row down.
    static std::vector<uint8_t> Bake(const std::vector<GradientKey>& keys, int quality);
    /// A uniqueID is only letters and digits, so it can name a file and nothing else.
    static bool ValidKey(const std::string& key);

    int quality() const { return quality_; }

private:
    void Initialise();

    engine::Ref<engine::Image> img;
    int quality_ = 100;  // height of the baked picture, pixels
    std::string sprite;  // resource name given to the image
};

}  // namespace game
