/*
 * Checks how the multisample count follows from the GL renderer string and the driver's limit:
 * four on a GPU even if it offers eight, one when the limit is 0 or 1 or the string names a
 * software rasteriser.
 */
#include "engine/render/gl_frame_target.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SampleCountFor, FourOnAGpuOneOnSoftwareOrWithoutMultisampling) {
    struct Case {
        const char* renderer;
        int maxSamples;
        int want;
    };
    // The capitalised LLVMPIPE entry needs a match that ignores case, and an empty name counts as
    // a GPU.
    const Case cases[] = {
        {"Mali-G78", 4, 4},
        {"Adreno (TM) 650", 8, 4},
        {"Mali-400 MP", 1, 1},
        {"Mali-G78", 0, 1},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 16, 1},
        {"LLVMPIPE", 16, 1},
        {"softpipe", 16, 1},
        {"Google SwiftShader", 4, 1},
        {"Apple Software Renderer", 4, 1},
        {"", 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SampleCountFor(c.renderer, c.maxSamples), c.want) << c.renderer;
    }
}

}  // namespace
}  // namespace engine
