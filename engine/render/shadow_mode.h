#pragma once
// How things cast shadows; chosen once per run (the program's --shadows).

namespace engine {

/// Blob shadows (BlobShadow) are the fallback whenever no shadow map is drawn.
enum class ShadowMode {
    Auto,   ///< A shadow map where the GPU draws one cheaply; blob shadows on software GL.
    Map,    ///< A shadow map wherever the context can make one (also on software GL).
    Blobs,  ///< Blob shadows only.
};

}  // namespace engine
