/*
 * Holds the renderer's GLSL text: a vertex and fragment pair for the world, a depth-only fragment
 * stage for shadow casters and a pair for the overlay. The world vertex shader morphs, places and,
 * for outlines, inflates a mesh, then passes normal, colour, positions and style on. The world
 * fragment shader is cut down to one pass by WORLD_PASS and SHADOW_MAP, which have to be defined
 * ahead of its body. Names and types must agree between the out and in variables of a pair, or
 * linking fails. The kAttr constants repeat layout numbers written in the text, so the two change
 * together.
 */
#pragma once
// GLSL bodies for both desktop 330 core and ES 300 (gl_shader.cpp adds the #version line).
// Only constructs both dialects share: explicit attribute locations, texelFetch, no geometry
// stages, precision qualifiers everywhere they matter on ES.

namespace engine {

/// Texels per row of a mesh's morph texture; the vertex shader uses the same number.
inline constexpr int kMorphTextureWidth = 1024;

// Attribute locations shared by the mesh upload and the world vertex shader.
inline constexpr unsigned kAttrPosition = 0;
// Object-space normal, to which morph deltas are added before the transform. Dividing by the
// squared scale and then multiplying by the matrix leaves one division by scale: with scale (2, 1,
// 1), normal (1, 1, 0) becomes (0.25, 1, 0) and then (0.5, 1, 0) before normalising.
inline constexpr unsigned kAttrNormal = 1;
// Read only when uOutline is 1. It is separate from the lighting normal because a flat-shaded mesh
// has several vertices at one corner with different normals; pushed along those, the hull would
// split open at its edges, while one smoothed direction per corner keeps it closed.
inline constexpr unsigned kAttrOutlineNormal = 2;
// A matrix does not fit one location, so the shader takes four vec4 columns and rebuilds the mat4
// from them, which makes 7 the next free number. The normal maths reads the scale from the column
// lengths and so expects rotation times scale; a sheared matrix would tilt the normals wrongly.
inline constexpr unsigned kAttrWorld = 3;  // 3..6, one column each
// Tint that multiplies the vertex colour on the mesh and stands alone on the outline. Tint (1,
// 0.5, 0.5, 1) over vertex colour (0.5, 1, 1, 1) gives (0.5, 0.5, 0.5, 1).
inline constexpr unsigned kAttrColour = 7;
// Morph weights in percent, four to a vec4, which limits a draw to eight targets. Target 5 reads
// the second component of aWeights1, and a weight of 50 adds half of its delta. A weight of
// exactly 0 skips both texel fetches.
inline constexpr unsigned kAttrWeights = 8;  // 8..9
// x is the outline width in pixels and y the style number. The style travels as a float, so the
// shader adds 0.5 before cutting it to int: 2.999 still gives 3. The world shaders do not read z
// and w.
inline constexpr unsigned kAttrParams = 10;
// Multiplied into the tint, so a mesh without colours of its own needs white here. With the array
// disabled, GL supplies the attribute's current value, which starts as (0, 0, 0, 1) and would turn
// the mesh black.
inline constexpr unsigned kAttrVertexColour = 11;

// The morph texture holds two texels per vertex and target, position delta then normal delta. With
// 600 vertices, target 1 of vertex 10 starts at texel (600 + 10) * 2 = 1220, which is column 196
// of row 1. The outline direction is scaled by the viewport so that it is measured in pixels, and
// the push is multiplied by clip.w to cancel the perspective divide: 3 pixels stay 3 at any
// distance. A normal pointing straight along the view has no screen direction, so the length test
// leaves that vertex in place.
inline constexpr const char* kWorldVertexShader = R"(
precision highp float;
precision highp int;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOutlineNormal;
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;
layout(location = 7) in vec4 aColour;
layout(location = 8) in vec4 aWeights0;
layout(location = 9) in vec4 aWeights1;
layout(location = 10) in vec4 aParams;
layout(location = 11) in vec4 aVertexColour;

uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform int uOutline;
uniform int uMorphTargets;
uniform int uMorphVertices;
uniform highp sampler2D uMorph;

out vec3 vNormal;
out vec4 vColour;
out vec2 vLocal;
out vec3 vWorld;
flat out int vStyle;

vec4 MorphTexel(int i) {
    return texelFetch(uMorph, ivec2(i % 1024, i / 1024), 0);
}

void main() {
    vec3 position = aPosition;
    vec3 normal = aNormal;
    for (int t = 0; t < 8; ++t) {
        if (t >= uMorphTargets) break;
        float w = (t < 4 ? aWeights0[t] : aWeights1[t - 4]) * 0.01;
        if (w == 0.0) continue;
        int texel = (t * uMorphVertices + gl_VertexID) * 2;
        position += w * MorphTexel(texel).xyz;
        normal += w * MorphTexel(texel + 1).xyz;
    }
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    mat3 linear = mat3(world);
    // Exact inverse-transpose for rotation times scale, without a matrix inverse per vertex.
    vec3 scale2 = max(vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]),
                           dot(linear[2], linear[2])), vec3(1e-12));
    vec4 worldPos = world * vec4(position, 1.0);
    vec4 clip = uViewProj * worldPos;
    vWorld = worldPos.xyz;
    vStyle = int(aParams.y + 0.5);
    vNormal = normalize(linear * (normal / scale2));
    // The outline keeps its own colour; only the mesh is painted by its vertex colours.
    vColour = uOutline == 1 ? aColour : aColour * aVertexColour;
    vLocal = position.xz;
    if (uOutline == 1) {
        // Push the hull out along the smoothed normal by a fixed number of pixels.
        vec3 wn = linear * (aOutlineNormal / scale2);
        vec2 dir = (uViewProj * vec4(wn, 0.0)).xy * uViewport;
        float len = length(dir);
        if (len > 1e-6) clip.xy += (dir / len) * (2.0 * aParams.x / uViewport) * clip.w;
    }
    gl_Position = clip;
}
)";

// Built once per pass with WORLD_PASS defined: 0 standard, 1 water, 2 see-through styles,
// 3 oil; SHADOW_MAP 1 where the sun's shadow map is drawn, 0 where blob shadows stand in for it.
inline constexpr const char* kWorldFragmentShader = R"(
precision highp float;
in vec3 vNormal;
in vec4 vColour;
in vec2 vLocal;
in vec3 vWorld;
flat in int vStyle;
uniform int uUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
uniform float uTime;
uniform int uMasked;
uniform vec4 uMaskRect;
uniform sampler2D uMask;
out vec4 fragColour;

#if SHADOW_MAP
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uSunViewProj;
uniform float uShadowTexel;

// Share of the sun that reaches this point: four taps of the sun's depth map around it, each
// filtered over four texels by the comparing sampler, so edges are soft.
float Sun() {
    vec3 c = (uSunViewProj * vec4(vWorld, 1.0)).xyz * 0.5 + 0.5;
    if (any(lessThan(c, vec3(0.0))) || any(greaterThan(c, vec3(1.0)))) return 1.0;
    c.z -= 0.0006;
    float o = 0.75 * uShadowTexel;
    float lit = texture(uShadowMap, vec3(c.xy + vec2(-o, -o), c.z)) +
                texture(uShadowMap, vec3(c.xy + vec2(o, -o), c.z)) +
                texture(uShadowMap, vec3(c.xy + vec2(-o, o), c.z)) +
                texture(uShadowMap, vec3(c.xy + vec2(o, o), c.z));
    return lit * 0.25;
}
#else
float Sun() { return 1.0; }
#endif

// Sky light from above, bounce from the ground below, and a sun (times the share of it that
// gets through) wrapped past the terminator so low-poly faces turned away still read their
// colour.
vec3 Light(vec3 n, float sun) {
    vec3 hemi = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    float wrap = max((dot(n, uToLight) + 0.35) / 1.35, 0.0);
    return hemi + uLightColour * wrap * sun;
}

// Arithmetic hash (no sine): cheap on software rasterisers.
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

float ValueNoise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x),
               mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

// Broad lighter and darker patches with a warmer tint in some, and a fine grain, so a lawn
// or a yard never reads as one flat colour.
vec3 GroundTint(vec2 p) {
    float broad = ValueNoise(p * 0.06);
    float grain = Hash(floor(p * 2.5));
    float k = 0.86 + 0.24 * broad + 0.07 * grain;
    return vec3(k * (0.98 + 0.06 * broad), k, k * (1.03 - 0.08 * broad));
}

// Slope of a few crossing sine swells; the water mesh stays flat and only its normal moves.
vec3 WaveNormal(vec2 p, float t) {
    vec2 g = vec2(0.0);
    vec2 d1 = vec2(0.31, 0.12), d2 = vec2(-0.17, 0.37), d3 = vec2(0.83, -0.61);
    g += cos(dot(p, d1) + t * 1.1) * d1 * 0.22;
    g += cos(dot(p, d2) - t * 0.9) * d2 * 0.20;
    g += cos(dot(p, d3) + t * 2.1) * d3 * 0.05;
    return normalize(vec3(-g.x, 1.0, -g.y));
}

vec4 Water() {
    vec3 n = WaveNormal(vWorld.xz, uTime);
    vec3 v = normalize(uEye - vWorld);
    float sun = Sun();
    float facing = max(dot(n, v), 0.0);
    float fresnel = pow(1.0 - facing, 3.0);
    vec3 deep = vColour.rgb * Light(n, sun);
    // The sky's reflection dims in a shadow too, or shaded water would hardly change.
    vec3 sky = (uAmbient * 1.6 + vec3(0.1, 0.14, 0.18)) * (0.7 + 0.3 * sun);
    vec3 colour = mix(deep, sky, clamp(0.15 + fresnel * 0.7, 0.0, 1.0));
    // Crests catch a little more light than troughs.
    float crest = sin(dot(vWorld.xz, vec2(0.31, 0.12)) + uTime * 1.1) *
                  sin(dot(vWorld.xz, vec2(-0.17, 0.37)) - uTime * 0.9);
    colour += vec3(0.05, 0.07, 0.08) * crest;
    float glint = pow(max(dot(reflect(-uToLight, n), v), 0.0), 240.0);
    colour += uLightColour * glint * 0.9 * sun;
    return vec4(colour, vColour.a);
}

// Alpha of the see-through styles from where the fragment lies on its unit quad; a foam
// strip is densest along its -z edge.
float StyleAlpha() {
    float r = length(vLocal) * 2.0;
    if (vStyle == 2) return 1.0 - smoothstep(0.3, 1.0, r);
    if (vStyle == 3) {
        float lap = 0.75 + 0.25 * sin(uTime * 3.0 + vWorld.x + vWorld.z);
        return smoothstep(0.62, 0.8, r) * (1.0 - smoothstep(0.82, 1.0, r)) * lap;
    }
    float across = 1.0 - smoothstep(0.0, 1.0, vLocal.y + 0.5);
    float broken = 0.55 + 0.45 * sin(vWorld.x * 0.9 + vWorld.z * 0.7 + uTime * 1.7) *
                              sin(vWorld.x * 0.37 - vWorld.z * 0.53 - uTime * 0.6);
    return across * broken;
}

#if WORLD_PASS == 3
// Share of the coverage mask painted at uv and, as a second value, around it: eight taps
// three texels out, each filtered, so a painted edge reads as a soft band, not texel steps.
vec2 PaintedAround(vec2 uv) {
    vec2 r = 3.0 / vec2(textureSize(uMask, 0));
    vec2 d = r * 0.707;
    float around = texture(uMask, uv + vec2(r.x, 0.0)).a + texture(uMask, uv - vec2(r.x, 0.0)).a +
                   texture(uMask, uv + vec2(0.0, r.y)).a + texture(uMask, uv - vec2(0.0, r.y)).a +
                   texture(uMask, uv + d).a + texture(uMask, uv - d).a +
                   texture(uMask, uv + vec2(d.x, -d.y)).a + texture(uMask, uv + vec2(-d.x, d.y)).a;
    return vec2(texture(uMask, uv).a, around * 0.125);
}

// A dark film whose thin-film colours drift with its thickness and the view, a soft outer
// edge, and where the mask is painted the water beneath with a broken foam rim on the edge.
vec4 Oil() {
    vec2 painted = vec2(0.0);
    float rim = 1.0;
    if (uMasked == 1) {
        vec2 span = max(uMaskRect.zw - uMaskRect.xy, vec2(1e-6));
        vec2 uv = (vLocal - uMaskRect.xy) / span;
        painted = PaintedAround(uv);
        rim = 1.0 - smoothstep(0.84, 0.97, length(uv * 2.0 - 1.0));
    }
    float drift = ValueNoise(vWorld.xz * 2.2 + vec2(uTime * 0.5, -uTime * 0.4));
    float foam = smoothstep(0.02, 0.3, painted.y) * (1.0 - smoothstep(0.6, 0.92, painted.y));
    foam *= 0.6 + 0.4 * drift;
    float sun = Sun();
    vec3 foamColour = vec3(0.9, 0.94, 0.95) * Light(vec3(0.0, 1.0, 0.0), sun);
    if (painted.x >= 0.5) {
        // Cleared water: only the foam on its edge is drawn.
        float a = foam * 0.9 * vColour.a;
        if (a < 0.02) discard;
        return vec4(foamColour, a);
    }
    // Oil lies flat on the swell: a gentler normal than the water's own.
    vec3 n = normalize(mix(vec3(0.0, 1.0, 0.0), WaveNormal(vWorld.xz, uTime), 0.45));
    vec3 v = normalize(uEye - vWorld);
    float facing = max(dot(n, v), 0.0);
    float thick = ValueNoise(vWorld.xz * 0.16 + vec2(uTime * 0.04, -uTime * 0.03)) * 1.6 +
                  ValueNoise(vWorld.xz * 0.55 - vec2(uTime * 0.07)) * 0.5 + facing * 0.9;
    vec3 film = mix(vec3(0.5), 0.5 + 0.5 * cos(6.2832 * (thick + vec3(0.0, 0.33, 0.67))), 0.75);
    float patches = smoothstep(0.3, 0.9, ValueNoise(vWorld.xz * 0.22 - vec2(uTime * 0.02)));
    vec3 colour = vColour.rgb * Light(n, sun);
    colour += film * (0.05 + 0.17 * patches + 0.14 * pow(1.0 - facing, 2.0));
    colour += uLightColour * pow(max(dot(reflect(-uToLight, n), v), 0.0), 50.0) * 0.5 * sun;
    colour = mix(colour, foamColour, foam * 0.9);
    return vec4(colour, vColour.a * max(rim, foam));
}
#endif

void main() {
#if WORLD_PASS == 3
    fragColour = Oil();
    return;
#endif
    if (uMasked == 1) {
        // Painted-away parts of a surface: the mask lies over the mesh's local x/z.
        vec2 uv = (vLocal - uMaskRect.xy) / max(uMaskRect.zw - uMaskRect.xy, vec2(1e-6));
        if (texture(uMask, uv).a >= 0.5) discard;
    }
#if WORLD_PASS == 1
    if (uUnlit == 0) {
        fragColour = Water();
        return;
    }
#elif WORLD_PASS == 2
    fragColour = vec4(vColour.rgb, vColour.a * StyleAlpha());
    return;
#endif
    if (uUnlit == 1) {
        fragColour = vColour;
        return;
    }
    vec3 colour = vColour.rgb;
    if (vStyle == 5) colour *= GroundTint(vWorld.xz);
    fragColour = vec4(colour * Light(normalize(vNormal), Sun()), vColour.a);
}
)";

// The casters' pass into the shadow map writes depth only.
inline constexpr const char* kShadowCasterFragmentShader = R"(
precision highp float;
void main() {}
)";

// Maps positions given in the units of uScreen to clip space without flipping y, so (0, 0) is the
// bottom left corner. On a 1280 by 720 screen, (640, 180) becomes (0, -0.5). Depth is constant, so
// overlapping pieces rely on draw order. Its locations 0 to 2 are its own and do not follow the
// kAttr constants: location 1 is the texture coordinate here.
inline constexpr const char* kOverlayVertexShader = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;

void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Colour and texel are multiplied channel by channel, alpha included, so a plain coloured shape
// needs a white texel to sample. The product goes out as it is, which means the blend function has
// to suit how the colours and the texture treat alpha.
inline constexpr const char* kOverlayFragmentShader = R"(
precision highp float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;

void main() {
    fragColour = vColour * texture(uTexture, vUv);
}
)";

}  // namespace engine
