# Libraries of the browser build. scripts/web.sh compiles SDL2, SDL2_mixer and Box2D from their
# Debian sources into CS_WEB_PREFIX and copies the header-only ones (GLM, nlohmann-json, stb,
# tinygltf) there, so the targets below have the names the desktop build finds on the system.
set(CS_WEB_PREFIX "" CACHE PATH "Folder with the libraries built for the browser")
if(NOT CS_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs -DCS_WEB_PREFIX=...; run scripts/web.sh")
endif()
list(APPEND CMAKE_PREFIX_PATH "${CS_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${CS_WEB_PREFIX}")

# Standard headers emscripten's libc++ 13 lacks.
include_directories(SYSTEM BEFORE "${CMAKE_CURRENT_LIST_DIR}/web_compat")
# NOTE: clang 14 warns that the coroutine types come from std::experimental (see
# web_compat/coroutine), and lowers a coroutine's symmetric transfer to a WebAssembly tail
# call, so that feature is on (browsers have had it since 2023/24).
add_compile_options(-Wno-deprecated-experimental-coroutine -mtail-call)
add_link_options(-mtail-call)
# Content loading reports bad files by catching the JSON parser's exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(cs_web_headers name)
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} INTERFACE "${CS_WEB_PREFIX}/include")
endfunction()
cs_web_headers(nlohmann_json::nlohmann_json)
cs_web_headers(glm::glm)
# WebGL 2 comes from emscripten's own ES 3 headers and library; there is nothing to load.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# Only ours: emscripten's own SDL2 package would switch on its downloading port.
find_package(SDL2 CONFIG REQUIRED PATHS "${CS_WEB_PREFIX}/lib/cmake/SDL2" NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_link_libraries(SDL2::SDL2 INTERFACE SDL2::SDL2-static)
endif()
# SDL's browser audio calls two library functions of emscripten's (its port adds them too);
# autoResumeAudioContext starts the sound on the first touch, click or key. The names begin
# with '$', which CMake cannot pass through a Makefile unharmed, so they come from a file.
target_link_options(SDL2::SDL2-static INTERFACE
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web_sdl_library_funcs.json")
find_package(SDL2_mixer CONFIG REQUIRED PATHS "${CS_WEB_PREFIX}/lib/cmake/SDL2_mixer" NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(TARGET SDL2_mixer::SDL2_mixer-static AND NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
  target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2_mixer::SDL2_mixer-static)
endif()
find_package(box2d CONFIG REQUIRED PATHS "${CS_WEB_PREFIX}/lib/cmake/box2d" NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
set(STB_INCLUDE_DIR "${CS_WEB_PREFIX}/include/stb")
set(TINYGLTF_INCLUDE_DIR "${CS_WEB_PREFIX}/include")

# NOTE: Debian's mirror here serves the recastnavigation .dsc but not its source tarballs, so
# Recast/Detour is used only when scripts/web.sh could build it; otherwise navigation runs on
# the engine's grid backend.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RECAST_LIB Recast)
find_library(DETOUR_LIB Detour)
if(NOT RECAST_INCLUDE_DIR OR NOT RECAST_LIB OR NOT DETOUR_LIB)
  set(RECAST_LIB "")
  set(DETOUR_LIB "")
endif()
