#pragma once
// Pieces of the level that other folders provide and that may not be in the tree yet. Each is
// used only once both its header and its source are there, so a header committed ahead of
// its source never breaks the link.
// NOTE: the oil slick and the log obstacle arrive with the oil and saw work; until then the
// registry counts a gone slick as 1 and the counter gathers no logs.

#if __has_include("game/boat/collectable_thrash.h") && __has_include("game/boat/collectable_thrash.cpp")
#define CS_HAS_COLLECTABLE_THRASH 1
#endif

#if __has_include("game/boat/metal.h") && __has_include("game/boat/metal.cpp")
#define CS_HAS_METAL 1
#endif

#if __has_include("game/boat/oil_trash.h") && __has_include("game/boat/oil_trash.cpp")
#define CS_HAS_OIL_TRASH 1
#endif

#if __has_include("game/boat/saw_obstacle.h") && __has_include("game/boat/saw_obstacle.cpp")
#define CS_HAS_SAW_OBSTACLE 1
#endif

#if __has_include("game/economy/virtual_cameras.h") && \
    __has_include("game/economy/virtual_cameras.cpp")
#define CS_HAS_VIRTUAL_CAMERAS 1
#endif
