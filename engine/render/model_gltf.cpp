// The only file that includes tinygltf. tinygltf parses the container and the JSON; every
// index and byte range it hands back is checked here before it is read.
#include "engine/render/mesh_builder.h"
#include "engine/render/model.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
// NOTE: the writer half uses std::ofstream even without file access.
#include <fstream>
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace engine {

// Searches in stored order. ReadNodes stores nodes breadth first, so of several nodes with the
// same name the one nearest a root wins.
int Model::FindNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// glTF to world axes: mirror x.
const glm::mat4 kMirror = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));

// Serves positions, normals and morph deltas alike, since each only has its x negated. Matrices
// need kMirror on both sides instead, as in ReadNodes.
glm::vec3 Mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }

float ToSrgb(float linear) {
    const float c = std::clamp(linear, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// Alpha is coverage and not light, so it passes through unconverted.
glm::vec4 ToSrgb(glm::vec4 c) { return {ToSrgb(c.r), ToSrgb(c.g), ToSrgb(c.b), c.a}; }

// Subtracts instead of adding so that huge values cannot wrap: with offset 10 and a length near
// the top of size_t, offset + length would come out small and pass. A length of 0 at offset ==
// limit is accepted.
bool IsUnder(std::size_t offset, std::size_t length, std::size_t limit) {
    return offset <= limit && length <= limit - offset;
}

/// Reads accessors after checking that every element lies inside its view and buffer.
class Reader {
public:
    // Only a reference is kept, so the model must outlive the reader.
    explicit Reader(const tinygltf::Model& m) : m_(m) {}

    // Text of the last failure. ReadPrimitive also tests it for emptiness to tell an absent uv set
    // from a broken one, so it must stay empty while reading goes well.
    std::string error;

    /// `components` floats per element; integer types read normalised (colours, uvs) or
    /// as plain values (indices) depending on `normalised`.
    bool Floats(int index, int components, std::vector<float>& out, const char* what) {
        // Check proves the accessor's whole byte range once, so the loop below reads elements
        // without further tests.
        const tinygltf::Accessor* a = Check(index, what);
        if (!a) return false;
        if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a->type)) != components)
            return Fail(what, "has " + std::to_string(a->type) + " components, expected " +
                                  std::to_string(components));
        // Check also caps the count, which bounds this allocation.
        const std::size_t n = a->count * static_cast<std::size_t>(components);
        out.resize(n);
        for (std::size_t e = 0; e < a->count; ++e) {
            const std::uint8_t* p = Element(*a, e);
            for (int c = 0; c < components; ++c)
                out[e * components + c] = Component(*a, p, c, a->normalized || Normalised(*a));
        }
        // Float accessors can hold NaN or infinity; stopped here, they never reach the normal and
        // colour arithmetic in ReadPrimitive.
        return Finite(out, what);
    }

    // Values are tested against the vertex count of their own primitive, before ReadPrimitive
    // shifts them by `base`. With 4 vertices only 0..3 pass.
    bool Indices(int index, std::size_t vertices, std::vector<std::uint32_t>& out) {
        const tinygltf::Accessor* a = Check(index, "indices");
        if (!a) return false;
        if (a->type != TINYGLTF_TYPE_SCALAR) return Fail("indices", "are not scalars");
        out.resize(a->count);
        for (std::size_t e = 0; e < a->count; ++e) {
            const std::uint8_t* p = Element(*a, e);
            std::uint32_t v = 0;
            switch (a->componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *p; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    // memcpy, because the bytes need not be aligned for a uint16_t, which reading
                    // through a cast pointer would require.
                    std::memcpy(&s, p, 2);
                    v = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, p, 4); break;
                default: return Fail("indices", "are not unsigned integers");
            }
            if (v >= vertices)
                return Fail("indices", "[" + std::to_string(e) + "] = " + std::to_string(v) +
                                           " is not below the vertex count " +
                                           std::to_string(vertices));
            out[e] = v;
        }
        // An empty list passes, 0 being a multiple of 3.
        if (out.size() % 3 != 0) return Fail("indices", "are not whole triangles");
        return true;
    }

    // Returns false so that a caller can report and leave in one statement. Check needs a null
    // pointer instead, so it ignores the result.
    bool Fail(const std::string& what, const std::string& message) {
        error = what + " " + message;
        return false;
    }

private:
    static bool Normalised(const tinygltf::Accessor& a) {
        // Colours and uvs of integer type are always normalised in glTF.
        return a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT;
    }

    // Follows the chain from accessor to buffer view to buffer and proves each index and byte
    // range before using the next. Returns null with `error` set at the first broken link. Element
    // does plain pointer arithmetic on the strength of this, so it may only be given accessors
    // that came from here.
    const tinygltf::Accessor* Check(int index, const char* what) {
        if (index < 0 || static_cast<std::size_t>(index) >= m_.accessors.size()) {
            Fail(what, "accessor " + std::to_string(index) + " is out of range");
            return nullptr;
        }
        const tinygltf::Accessor& a = m_.accessors[static_cast<std::size_t>(index)];
        // A sparse accessor keeps some values in a separate list; reading just its base view would
        // give wrong data without any notice.
        if (a.sparse.isSparse) {
            Fail(what, "use a sparse accessor, which is not read");
            return nullptr;
        }
        // Serves vertex data and index lists alike, hence three per vertex: 3 * 1,048,576 =
        // 3,145,728 elements.
        if (a.count > kMaxModelVertices * 3) {
            Fail(what, "hold too many elements");
            return nullptr;
        }
        // Both calls return -1 for a type tinygltf does not know. That has to be caught while the
        // values are signed, before they are cast to size_t below.
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (size <= 0 || comps <= 0) {
            Fail(what, "have an unknown component type");
            return nullptr;
        }
        // glTF lets an accessor omit its buffer view; it then has -1 here and is refused.
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m_.bufferViews.size()) {
            Fail(what, "buffer view " + std::to_string(a.bufferView) + " is out of range");
            return nullptr;
        }
        const tinygltf::BufferView& v = m_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= m_.buffers.size()) {
            Fail(what, "buffer " + std::to_string(v.buffer) + " is out of range");
            return nullptr;
        }
        // Measured on the bytes really loaded, not on a length the file declares.
        const std::size_t bufferBytes = m_.buffers[static_cast<std::size_t>(v.buffer)].data.size();
        if (!IsUnder(v.byteOffset, v.byteLength, bufferBytes)) {
            Fail(what, "buffer view runs past the end of its buffer");
            return nullptr;
        }
        const std::size_t elem = static_cast<std::size_t>(size) * static_cast<std::size_t>(comps);
        // A stride of 0 means tightly packed: a VEC3 of floats then advances 12 bytes per element.
        const std::size_t stride = v.byteStride ? v.byteStride : elem;
        if (stride < elem) {
            Fail(what, "have a stride shorter than an element");
            return nullptr;
        }
        // Counts are bounded above, so this product cannot overflow.
        const std::size_t span = a.count == 0 ? 0 : stride * (a.count - 1) + elem;
        // The last element needs only its own bytes and no full stride: 3 float VEC3s at stride 16
        // span 16 * 2 + 12 = 44 bytes.
        if (!IsUnder(a.byteOffset, span, v.byteLength)) {
            Fail(what, "run past the end of their buffer view");
            return nullptr;
        }
        return &a;
    }

    // Tests nothing: `a` must have passed Check and `e` must be below its count. The stride rule
    // repeats the one in Check, and the two must stay alike, or the range proved there would not
    // be the range read here.
    const std::uint8_t* Element(const tinygltf::Accessor& a, std::size_t e) const {
        const tinygltf::BufferView& v = m_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        const std::size_t elem =
            static_cast<std::size_t>(
                tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType))) *
            static_cast<std::size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
        const std::size_t stride = v.byteStride ? v.byteStride : elem;
        return m_.buffers[static_cast<std::size_t>(v.buffer)].data.data() + v.byteOffset +
               a.byteOffset + stride * e;
    }

    // Turns component `c` of the element at `p` into a float. With `norm`, unsigned types map to
    // 0..1 and signed types to -1..1; without it the plain number is returned.
    static float Component(const tinygltf::Accessor& a, const std::uint8_t* p, int c, bool norm) {
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p + 4 * c, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
                const float f = p[c];
                return norm ? f / 255.0f : f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t s;
                std::memcpy(&s, p + 2 * c, 2);
                return norm ? float(s) / 65535.0f : float(s);
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const float f = static_cast<std::int8_t>(p[c]);
                // Signed types have one value more below zero than above: -128 / 127 is about
                // -1.008, which the clamp brings back to -1.
                return norm ? std::max(f / 127.0f, -1.0f) : f;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t s;
                std::memcpy(&s, p + 2 * c, 2);
                return norm ? std::max(float(s) / 32767.0f, -1.0f) : float(s);
            }
            default:
                return 0;
        }
    }

    bool Finite(const std::vector<float>& v, const char* what) {
        for (float f : v)
            if (!std::isfinite(f)) return Fail(what, "hold a value that is not finite");
        return true;
    }

    const tinygltf::Model& m_;
};

glm::mat4 LocalMatrix(const tinygltf::Node& n) {
    // A full matrix takes precedence over separate translation, rotation and scale. glTF lists it
    // column by column, which is also glm's memory order, so the values copy straight across.
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[i]);
        return m;
    }
    glm::mat4 m(1);
    // Composed as translation * rotation * scale, so scale acts first on a vertex: without
    // rotation, x = 1 with scale 2 and translation 5 lands at 7. An absent part leaves the
    // identity.
    if (n.translation.size() == 3)
        m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    // glTF stores x, y, z, w but glm's constructor takes w first, hence index 3 in front.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]),
                                      static_cast<float>(n.rotation[0]),
                                      static_cast<float>(n.rotation[1]),
                                      static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// The file's numbers arrive as doubles, and one such as 1e39 is finite there yet beyond the range
// of float, so the test is made after the conversion.
bool FiniteMatrix(const glm::mat4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(glm::value_ptr(m)[i])) return false;
    return true;
}

/// The decoded RGBA pixels of a material's base-colour texture, or null.
const tinygltf::Image* BaseImage(const tinygltf::Model& m, const tinygltf::Material& mat) {
    // Walks from material to texture to image. A link that is absent or out of range gives null
    // and not an error, so the mesh still loads with its factor and vertex colours. Images that
    // are not 8 bits per channel or have fewer than 3 channels are passed over too, because Sample
    // reads three bytes per pixel.
    const int t = mat.pbrMetallicRoughness.baseColorTexture.index;
    if (t < 0 || static_cast<std::size_t>(t) >= m.textures.size()) return nullptr;
    const int s = m.textures[static_cast<std::size_t>(t)].source;
    if (s < 0 || static_cast<std::size_t>(s) >= m.images.size()) return nullptr;
    const tinygltf::Image& img = m.images[static_cast<std::size_t>(s)];
    if (img.width <= 0 || img.height <= 0 || img.bits != 8 || img.component < 3) return nullptr;
    const std::size_t need = static_cast<std::size_t>(img.width) *
                             static_cast<std::size_t>(img.height) *
                             static_cast<std::size_t>(img.component);
    // Comparing with the real byte count is what lets Sample index pixels unchecked.
    return img.image.size() >= need ? &img : nullptr;
}

// Takes the nearest pixel without filtering and repeats the image outside 0..1, whatever the
// texture's sampler asks for. v is not flipped, since glTF puts the uv origin at the top left,
// where the image rows start.
glm::vec4 Sample(const tinygltf::Image& img, float u, float v) {
    auto wrap = [](float t, int size) {
        // Subtracting the floor wraps negatives as well: u = -0.25 on an image 4 pixels wide
        // becomes 0.75 and picks pixel 3. For a tiny negative t the result rounds to 1.0, and the
        // clamp then keeps the index at size - 1.
        const float f = t - std::floor(t);
        return std::clamp(static_cast<int>(f * static_cast<float>(size)), 0, size - 1);
    };
    const std::size_t x = static_cast<std::size_t>(wrap(u, img.width));
    const std::size_t y = static_cast<std::size_t>(wrap(v, img.height));
    const std::size_t c = static_cast<std::size_t>(img.component);
    const std::uint8_t* p = &img.image[(y * static_cast<std::size_t>(img.width) + x) * c];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, c > 3 ? p[3] / 255.0f : 1.0f};
}

// Returns exactly `count` names, so ReadPrimitive can index them by target. glTF has no name field
// for morph targets; by convention exporters put the names in the mesh's extras. An entry that is
// missing or not a string falls back to its number, such as "target 0".
std::vector<std::string> TargetNames(const tinygltf::Mesh& mesh, std::size_t count) {
    std::vector<std::string> names;
    // tinygltf asserts when asked for a key of something that is not an object.
    static const tinygltf::Value kNone;
    const tinygltf::Value& list =
        mesh.extras.IsObject() && mesh.extras.Has("targetNames") ? mesh.extras.Get("targetNames") : kNone;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = "target " + std::to_string(i);
        if (list.IsArray() && i < list.ArrayLen() && list.Get(static_cast<int>(i)).IsString())
            name = list.Get(static_cast<int>(i)).Get<std::string>();
        names.push_back(std::move(name));
    }
    return names;
}

/// Appends one triangle primitive to `out`.
bool ReadPrimitive(const tinygltf::Model& m, const tinygltf::Mesh& mesh,
                   const tinygltf::Primitive& prim, Reader& r, MeshData& out) {
    // A mode of -1 counts as unset, for which glTF's default is triangles.
    if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
        return r.Fail("primitive", "mode " + std::to_string(prim.mode) + " is not a triangle list");
    auto attr = [&prim](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    const int posIndex = attr("POSITION");
    if (posIndex < 0) return r.Fail("primitive", "has no POSITION");
    std::vector<float> pos, nrm, col, uv;
    if (!r.Floats(posIndex, 3, pos, "POSITION")) return false;
    const std::size_t n = pos.size() / 3;
    // Vertices already added by earlier primitives of this mesh. Indices in the file start at 0
    // for each primitive and are shifted by this amount below.
    const std::size_t base = out.positions.size();
    if (base + n > kMaxModelVertices) return r.Fail("model", "has too many vertices");
    if (attr("NORMAL") >= 0 && !r.Floats(attr("NORMAL"), 3, nrm, "NORMAL")) return false;
    if (const int ci = attr("COLOR_0"); ci >= 0) {
        // Looks at the type before Floats has checked the index, so it needs its own range test.
        // An index out of range gives false here, and Floats then reports it.
        const bool rgb = static_cast<std::size_t>(ci) < m.accessors.size() &&
                         m.accessors[static_cast<std::size_t>(ci)].type == TINYGLTF_TYPE_VEC3;
        if (!r.Floats(ci, rgb ? 3 : 4, col, "COLOR_0")) return false;
        // Padded with alpha 1 so that the code below can count on four floats per vertex.
        if (rgb) {
            std::vector<float> rgba;
            for (std::size_t i = 0; i + 2 < col.size(); i += 3)
                rgba.insert(rgba.end(), {col[i], col[i + 1], col[i + 2], 1.0f});
            col = std::move(rgba);
        }
    }
    // The vertex loop indexes these arrays by POSITION's count, so a shorter one would be read
    // past its end. Empty means the attribute is absent.
    for (const auto& [what, v, k] : {std::tuple{"NORMAL", &nrm, 3}, {"COLOR_0", &col, 4}})
        if (!v->empty() && v->size() != n * static_cast<std::size_t>(k))
            return r.Fail(what, "count differs from POSITION");

    // White, so without a material the product below is unchanged.
    glm::vec4 factor(1);
    const tinygltf::Image* image = nullptr;
    if (prim.material >= 0) {
        if (static_cast<std::size_t>(prim.material) >= m.materials.size())
            return r.Fail("material", std::to_string(prim.material) + " is out of range");
        const tinygltf::Material& mat = m.materials[static_cast<std::size_t>(prim.material)];
        const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4)
            factor = glm::vec4(static_cast<float>(f[0]), static_cast<float>(f[1]),
                               static_cast<float>(f[2]), static_cast<float>(f[3]));
        image = BaseImage(m, mat);
        if (image) {
            const int set = mat.pbrMetallicRoughness.baseColorTexture.texCoord;
            const std::string name = "TEXCOORD_" + std::to_string(set);
            if (attr(name.c_str()) < 0 || !r.Floats(attr(name.c_str()), 2, uv, "TEXCOORD")) {
                // An empty error means the uv set is merely absent: the texture is dropped and
                // reading goes on. A set that exists but cannot be read has filled the error and
                // fails the primitive.
                if (!r.error.empty()) return false;
                image = nullptr;
            } else if (uv.size() != n * 2) {
                return r.Fail("TEXCOORD", "count differs from POSITION");
            }
        }
    }

    std::vector<std::uint32_t> indices;
    if (prim.indices >= 0) {
        if (!r.Indices(prim.indices, n, indices)) return false;
    } else {
        // Without an index list the vertices are taken in threes, so 6 vertices become indices
        // 0..5 and two triangles.
        if (n % 3 != 0) return r.Fail("POSITION", "is not whole triangles");
        for (std::size_t i = 0; i < n; ++i) indices.push_back(static_cast<std::uint32_t>(i));
    }

    // A mesh has colours for all its vertices or for none. The first coloured primitive therefore
    // gives white to the `base` vertices before it, and once colours exist, later plain primitives
    // add white as well.
    const bool anyColour = !out.colors.empty() || !col.empty() || image || factor != glm::vec4(1);
    if (anyColour && out.colors.size() < base) out.colors.resize(base, glm::vec4(1));
    for (std::size_t i = 0; i < n; ++i) {
        out.positions.push_back(Mirror({pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]}));
        glm::vec3 normal = nrm.empty() ? glm::vec3(0, 1, 0)
                                       : Mirror({nrm[3 * i], nrm[3 * i + 1], nrm[3 * i + 2]});
        // MeshData promises unit normals, so a length near zero becomes straight up instead of a
        // division by zero. Where the file has no normals, the up vector only fills the slot until
        // the smooth normals below replace it.
        const float len = glm::length(normal);
        out.normals.push_back(len > 1e-6f ? normal / len : glm::vec3(0, 1, 0));
        if (!anyColour) continue;
        // The factor and the vertex colours are linear in glTF, so they are multiplied before the
        // conversion to sRGB.
        glm::vec4 c = factor;
        if (!col.empty()) c *= glm::vec4(col[4 * i], col[4 * i + 1], col[4 * i + 2], col[4 * i + 3]);
        c = ToSrgb(c);
        // The texture's pixels are sRGB already.
        if (image) c *= Sample(*image, uv[2 * i], uv[2 * i + 1]);
        out.colors.push_back(c);
    }
    // The mirror turns glTF's counter-clockwise fronts into the world's own winding as they are.
    for (std::uint32_t i : indices) out.indices.push_back(static_cast<std::uint32_t>(base) + i);
    // Works on a copy of this primitive alone, because ComputeSmoothNormals sets the normals of a
    // whole mesh and would overwrite those of earlier primitives. The copy's indices are shifted
    // back to start at 0: with base 100, 100..102 become 0..2.
    if (nrm.empty()) {
        MeshData part;
        part.positions.assign(out.positions.begin() + static_cast<std::ptrdiff_t>(base),
                              out.positions.end());
        for (std::size_t k = out.indices.size() - indices.size(); k < out.indices.size(); ++k)
            part.indices.push_back(out.indices[k] - static_cast<std::uint32_t>(base));
        MeshBuilder::ComputeSmoothNormals(part);
        std::copy(part.normals.begin(), part.normals.end(),
                  out.normals.begin() + static_cast<std::ptrdiff_t>(base));
    }

    // Morph targets: every primitive of a mesh has the same list.
    const std::vector<std::string> names = TargetNames(mesh, prim.targets.size());
    for (std::size_t t = 0; t < prim.targets.size(); ++t) {
        // A target that first appears in a later primitive starts with zero deltas for the
        // vertices before it.
        if (out.morphTargets.size() <= t) {
            out.morphTargets.push_back({names[t], std::vector<glm::vec3>(base, glm::vec3(0))});
        }
        MorphTarget& target = out.morphTargets[t];
        // The list holds `base` entries from here on, so vertex i of this primitive lands at base
        // + i.
        target.positionDeltas.resize(base, glm::vec3(0));
        auto it = prim.targets[t].find("POSITION");
        std::vector<float> d;
        // A target without POSITION, such as one that changes only normals, still adds n zeros to
        // keep the list aligned with the vertices.
        if (it != prim.targets[t].end()) {
            if (!r.Floats(it->second, 3, d, "morph target POSITION")) return false;
            if (d.size() != n * 3) return r.Fail("morph target POSITION", "count differs from POSITION");
        }
        for (std::size_t i = 0; i < n; ++i)
            target.positionDeltas.push_back(d.empty() ? glm::vec3(0)
                                                      : Mirror({d[3 * i], d[3 * i + 1], d[3 * i + 2]}));
    }
    // Covers targets which earlier primitives had and this one lacks: each list must be as long as
    // `positions`.
    for (MorphTarget& t : out.morphTargets) t.positionDeltas.resize(out.positions.size(), glm::vec3(0));
    return true;
}

/// Converts the node tree (default scene, or every root) into `out.nodes`, parents first.
bool ReadNodes(const tinygltf::Model& m, Model& out, std::string& error) {
    // Works in two passes: the first checks every child link and records each node's parent, the
    // second walks down from the roots. Nodes that the chosen roots do not reach are left out of
    // the model.
    const std::size_t count = m.nodes.size();
    std::vector<int> parent(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        for (int c : m.nodes[i].children) {
            if (c < 0 || static_cast<std::size_t>(c) >= count) {
                error = "node " + std::to_string(i) + " has child " + std::to_string(c) +
                        ", which is out of range";
                return false;
            }
            // Also catches a node that lists itself, or the same child twice.
            if (parent[static_cast<std::size_t>(c)] != -1 || static_cast<std::size_t>(c) == i) {
                error = "node " + std::to_string(c) + " has more than one parent";
                return false;
            }
            parent[static_cast<std::size_t>(c)] = static_cast<int>(i);
        }
    }
    std::vector<int> roots;
    // Takes the default scene, or scene 0 when none is named. Without a usable scene, every node
    // that has no parent becomes a root.
    const int scene = m.defaultScene >= 0 ? m.defaultScene : (m.scenes.empty() ? -1 : 0);
    if (scene >= 0 && static_cast<std::size_t>(scene) < m.scenes.size()) {
        roots = m.scenes[static_cast<std::size_t>(scene)].nodes;
    } else {
        for (std::size_t i = 0; i < count; ++i)
            if (parent[i] == -1) roots.push_back(static_cast<int>(i));
    }
    // Breadth first from the roots; a cycle is never reached from a root, and a root that is
    // someone's child was caught above as a second parent or is skipped here.
    std::vector<int> newIndex(count, -1);
    std::vector<std::pair<int, int>> queue;  // (gltf node, new parent)
    for (int r : roots) {
        if (r < 0 || static_cast<std::size_t>(r) >= count) {
            error = "scene node " + std::to_string(r) + " is out of range";
            return false;
        }
        if (parent[static_cast<std::size_t>(r)] == -1) queue.push_back({r, -1});
    }
    // The queue grows while it is walked, so the loop uses an index and reads the size afresh each
    // time.
    for (std::size_t q = 0; q < queue.size(); ++q) {
        // A copy and not a reference, because pushing the children may move the queue's storage.
        const auto [g, p] = queue[q];
        // A root that the scene lists twice is converted once.
        if (newIndex[static_cast<std::size_t>(g)] != -1) continue;
        const tinygltf::Node& src = m.nodes[static_cast<std::size_t>(g)];
        ModelNode node;
        node.name = src.name;
        node.parent = p;
        // Mirrored on both sides, because the node's input and output spaces both change axes: a
        // translation of (2, 0, 0) becomes (-2, 0, 0). kMirror is its own inverse, so the pairs
        // between parent and child cancel in the product below. The determinant keeps its sign, so
        // this step does not trigger the flip in Flatten.
        const glm::mat4 local = kMirror * LocalMatrix(src) * kMirror;
        if (!FiniteMatrix(local)) {
            error = "node \"" + src.name + "\" has a transform that is not finite";
            return false;
        }
        // The queue puts parents before children, so the parent's toModel is already complete.
        node.toModel = p >= 0 ? out.nodes[static_cast<std::size_t>(p)].toModel * local : local;
        if (src.mesh >= 0 && static_cast<std::size_t>(src.mesh) >= m.meshes.size()) {
            error = "node \"" + src.name + "\" has mesh " + std::to_string(src.mesh) +
                    ", which is out of range";
            return false;
        }
        // Still the file's mesh number; ReadGlb replaces it with an index into out.meshes.
        node.mesh = src.mesh;
        // Set before the children are queued, since they take it as their parent.
        newIndex[static_cast<std::size_t>(g)] = static_cast<int>(out.nodes.size());
        out.nodes.push_back(node);
        for (int c : src.children) queue.push_back({c, newIndex[static_cast<std::size_t>(g)]});
    }
    return true;
}

}  // namespace

// Clears `out` first, then fills it in stages: nodes, then the meshes they use. A failure can
// leave it partly filled, so its contents count only when the result is true.
bool ReadGlb(std::span<const std::uint8_t> bytes, Model& out, std::string& error) {
    out = Model{};
    // The limit also guarantees that the size fits the unsigned int which tinygltf takes below.
    if (bytes.size() > kMaxModelBytes) {
        error = "is larger than 32 MiB";
        return false;
    }
    // The GLB header is 12 bytes long. Testing the size first keeps memcmp inside the data.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        error = "is not a glTF binary (no \"glTF\" magic)";
        return false;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()))) {
        error = err.empty() ? "cannot be parsed" : err;
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return false;
    }
    if (!ReadNodes(m, out, error)) return false;
    // Meshes are read once each, in the order nodes use them.
    std::map<int, int> meshOf;
    Reader reader(m);
    std::size_t vertices = 0;
    // Nodes may share a mesh, so meshOf maps file numbers to new ones: nodes with meshes 5, 2, 5
    // end up with 0, 1, 0. Meshes that no node uses are never converted.
    for (ModelNode& node : out.nodes) {
        if (node.mesh < 0) continue;
        auto it = meshOf.find(node.mesh);
        if (it == meshOf.end()) {
            const tinygltf::Mesh& src = m.meshes[static_cast<std::size_t>(node.mesh)];
            MeshData mesh;
            // All primitives of a mesh join into one MeshData; of their materials, only the base
            // colour survives, in the vertex colours.
            for (const tinygltf::Primitive& prim : src.primitives) {
                if (!ReadPrimitive(m, src, prim, reader, mesh)) {
                    error = "mesh \"" + src.name + "\": " + reader.error;
                    return false;
                }
            }
            // ReadPrimitive limits a single mesh; this sum limits the whole model, counting a
            // shared mesh once.
            vertices += mesh.positions.size();
            if (vertices > kMaxModelVertices) {
                error = "has more than " + std::to_string(kMaxModelVertices) + " vertices";
                return false;
            }
            if (!MeshBuilder::Validate(mesh, &error)) {
                error = "mesh \"" + src.name + "\": " + error;
                return false;
            }
            it = meshOf.emplace(node.mesh, static_cast<int>(out.meshes.size())).first;
            out.meshes.push_back(std::move(mesh));
        }
        node.mesh = it->second;
    }
    return true;
}

MeshData Model::Flatten(int root) const {
    MeshData out;
    // Undoes the root's own placement, so its mesh comes out in its own space. `root` must be -1
    // or a valid index, as it is not checked here.
    const glm::mat4 toRoot =
        root >= 0 ? glm::inverse(nodes[static_cast<std::size_t>(root)].toModel) : glm::mat4(1);
    // Target names in first-seen order, so index 0 stays the first shape key authored.
    std::vector<std::string> names;
    for (const MeshData& mesh : meshes)
        for (const MorphTarget& t : mesh.morphTargets)
            if (std::find(names.begin(), names.end(), t.name) == names.end()) names.push_back(t.name);
    // The names come from all meshes, also those outside `root`, so a target may be present whose
    // deltas are all zero.
    for (const std::string& name : names) out.morphTargets.push_back({name, {}});
    const bool coloured = std::any_of(meshes.begin(), meshes.end(),
                                      [](const MeshData& m) { return !m.colors.empty(); });
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        bool inside = root < 0;
        // Climbs the parent links until it meets `root` or runs out at -1. The root counts as
        // inside itself.
        for (int p = static_cast<int>(i); p >= 0 && !inside; p = nodes[static_cast<std::size_t>(p)].parent)
            inside = p == root;
        const ModelNode& node = nodes[i];
        if (!inside || node.mesh < 0) continue;
        const MeshData& mesh = meshes[static_cast<std::size_t>(node.mesh)];
        const glm::mat4 m = toRoot * node.toModel;
        const glm::mat3 linear(m);
        // Uneven scale tilts normals unless the inverse transpose is used. With x scaled by 2, the
        // slope (1, -1) becomes (2, -1) and its normal (1, 1) becomes (0.5, 1), which is still
        // perpendicular.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        // A mirrored node turns its triangles inside out.
        const bool flip = glm::determinant(linear) < 0;
        const auto base = static_cast<std::uint32_t>(out.positions.size());
        for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
            out.positions.push_back(glm::vec3(m * glm::vec4(mesh.positions[v], 1)));
            const glm::vec3 n = normalMatrix * mesh.normals[v];
            const float len = glm::length(n);
            out.normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
            if (coloured) out.colors.push_back(mesh.colors.empty() ? glm::vec4(1) : mesh.colors[v]);
        }
        for (std::size_t k = 0; k < mesh.indices.size(); k += 3) {
            out.indices.push_back(base + mesh.indices[k]);
            // With `flip`, triangle 0, 1, 2 is written as 0, 2, 1, which turns its front outwards
            // again.
            out.indices.push_back(base + mesh.indices[k + (flip ? 2 : 1)]);
            out.indices.push_back(base + mesh.indices[k + (flip ? 1 : 2)]);
        }
        for (MorphTarget& target : out.morphTargets) {
            // Matched by name, since meshes may list their targets in different orders. Deltas are
            // displacements, so they go through the linear part only; the node's translation must
            // not be added to them.
            const int own = mesh.FindMorphTarget(target.name);
            for (std::size_t v = 0; v < mesh.positions.size(); ++v)
                target.positionDeltas.push_back(
                    own < 0 ? glm::vec3(0)
                            : linear * mesh.morphTargets[static_cast<std::size_t>(own)].positionDeltas[v]);
        }
    }
    return out;
}

}  // namespace engine
