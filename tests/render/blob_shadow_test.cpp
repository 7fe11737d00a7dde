// Blob shadows and foam rings in the render list: where they lie, when they fade, when a
// floating object gets its ring, and that only the rings stay where a shadow map draws.
#include "engine/render/blob_shadow.h"

#include "engine/render/render_list.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

using engine::SurfaceStyle;

struct ShadowCase {
    const char* name;
    float height;      // world y of the object
    bool foam;         // authored
    int spots, rings;  // expected items
};

TEST(BlobShadowTest, SpotsLieOnTheSurfaceFadeWithHeightAndRingOnlyWhileFloating) {
    const ShadowCase cases[] = {
        {"floating with foam", 0.2f, true, 1, 1},
        {"floating without foam", 0.2f, false, 1, 0},
        {"lifted on deck", 2.5f, true, 1, 0},
        {"flying far above", 40, true, 0, 0},
    };
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        const std::string scene = std::string(R"({"objects": [{"name": "Thing", "position": [3, )") +
                                  std::to_string(c.height) +
                                  R"(, 5], "scale": [2, 2, 2], "components": [{"type": "BlobShadow",
            "size": [1, 3], "castHeight": 0, "foam": )" + (c.foam ? "true" : "false") + "}]}]}";
        ASSERT_TRUE(w.Load(scene)) << w.log().front();
        engine::RenderList list;
        engine::BuildRenderList(list);
        int spots = 0, rings = 0;
        for (const engine::DrawItem& item : list.items) {
            if (item.style == SurfaceStyle::SoftDisc) {
                ++spots;
                EXPECT_FLOAT_EQ(item.world[3].y, -0.3f) << "on the default surface";
                EXPECT_LT(item.color.a, 0.4f + 1e-5f);
                // Scaled by the object's scale: 1 x 3 becomes 2 x 6.
                EXPECT_NEAR(glm::length(glm::vec3(item.world[0])), 2, 1e-4);
                EXPECT_NEAR(glm::length(glm::vec3(item.world[2])), 6, 1e-4);
            }
            rings += item.style == SurfaceStyle::FoamRing;
        }
        EXPECT_EQ(spots, c.spots);
        EXPECT_EQ(rings, c.rings);
        // Under a shadow map the spots go and the rings stay.
        engine::BuildRenderList(list, true);
        int ringsOnly = 0;
        for (const engine::DrawItem& item : list.items) {
            EXPECT_NE(item.style, SurfaceStyle::SoftDisc);
            ringsOnly += item.style == SurfaceStyle::FoamRing;
        }
        EXPECT_EQ(ringsOnly, c.rings);
    }
}

}  // namespace
