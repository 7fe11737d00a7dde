#pragma once
// Fades the image on its object in from transparent black every time it is shown, over the
// settings' image fade-in time of real time.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Image;
}

namespace game {

class ImageFadeIn : public engine::Behaviour {
public:
    void Awake();
    void OnEnable();
    void LateUpdate();
    void OnDisable();

    bool animating() const { return _animate; }

private:
    static float FadeTime();

    engine::Color _startColor{0, 0, 0, 0};
    engine::Color _imageColor{1, 1, 1, 1};
    engine::Ref<engine::Image> _image;
    bool _animate = false;
    float _time = 0;
};

}  // namespace game
