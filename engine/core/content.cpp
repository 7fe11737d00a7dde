/*
 * Turns JSON scenes and templates into object trees in two passes. BuildObject recurses through
 * children and template instances, creating objects and applying their keys, while references to
 * other objects are only queued; ResolveAll then looks up the queued paths once the whole tree
 * exists. LoadContext is shared by all of it and carries the current place for messages, the
 * collected errors, the queue and the size counters. Most mistakes are recorded and reading goes
 * on, so one load can report many, but a single error makes the whole load yield nothing.
 */
#include "engine/core/content.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/world_state.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

using nlohmann::json;

// Joins the current place and the message: file "a.json", path "Ship/Gun" and field "Mover.speed"
// give "a.json: Ship/Gun: Mover.speed: " and then the message. An empty field is left out.
void LoadContext::Error(std::string_view message) {
    std::string m = file + ": " + (objectPath.empty() ? "<root>" : objectPath);
    if (!field.empty()) m += ": " + field;
    m += ": ";
    m += message;
    errors_.push_back(std::move(m));
}

// Keeps a copy of the current place, scope and guards beside the setter, because the context has
// moved on to other objects by the time ResolveAll runs it.
void LoadContext::DeferObject(std::string path, std::function<void(Object*)> set) {
    pending_.push_back(
        {std::move(path), file, objectPath, field, scopeRoot, std::move(set), guards_});
}

// Each guard must still match the number in claims_: a guard holding 3 fails once its target's
// entry reads 5 or is gone. An empty guard list passes.
bool LoadContext::StillClaimed(const std::vector<std::pair<const void*, uint64_t>>& guards) const {
    for (const auto& [target, claim] : guards) {
        auto it = claims_.find(target);
        if (it == claims_.end() || it->second != claim) return false;
    }
    return true;
}

namespace {

// Bounds the recursion of a template that contains itself: each instance builds its template one
// depth further down, and BuildInstance refuses at 32.
constexpr int kMaxTemplateDepth = 32;
// Largest size of a scale component: far past any model, and a world matrix stays finite.
constexpr float kMaxScale = 10000;

/// Restores the file, path, field and scope of a context when a nested read ends.
struct Place {
    // The context is shared, while the strings are copies, so the destructor can put the old place
    // back on an early return or an exception as well.
    LoadContext& ctx;
    std::string file, objectPath, field;
    Object* scopeRoot;
    explicit Place(LoadContext& c)
        : ctx(c), file(c.file), objectPath(c.objectPath), field(c.field), scopeRoot(c.scopeRoot) {}
    ~Place() {
        ctx.file = file;
        ctx.objectPath = objectPath;
        ctx.field = field;
        ctx.scopeRoot = scopeRoot;
    }
};

// A root gets no leading slash: "" and "Ship" give "Ship", then "Ship" and "Gun" give "Ship/Gun".
std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

/// The key that names a component's type in a components entry: "component" when present
/// (so that a field called "type" can be authored), else "type".
const char* TypeKey(const json& c) { return c.contains("component") ? "component" : "type"; }

void ReadComponentFields(Behaviour& b, const json& desc, LoadContext& ctx, bool patch) {
    const TypeInfo& t = b.type();
    // In a patch the type is already given by the surrounding key, so nothing is skipped and
    // "type" is read as an ordinary field. In a components entry the key that names the type must
    // not be looked up as a field.
    const std::string typeKey = patch ? "" : TypeKey(desc);
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        const std::string& key = it.key();
        if (key == typeKey) continue;
        ctx.field = t.name + "." + key;
        if (key == "enabled") {
            if (!it->is_boolean()) {
                ctx.Error("expected true or false");
                continue;
            }
            b.SetEnabled(it->get<bool>());
            continue;
        }
        const FieldInfo* f = t.FindField(key);
        if (!f) {
            ctx.Error("unknown field");
            continue;
        }
        f->read(&b, *it, ctx);
    }
    ctx.field.clear();
}

// Components are added in array order. A bad entry is reported and skipped, so later entries are
// still checked.
void AddComponents(Object& o, const json& list, LoadContext& ctx) {
    if (!list.is_array()) return ctx.Error("\"components\" must be an array");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        ctx.field = "components[" + std::to_string(i) + "]";
        // The order of the tests matters: operator[] on a const json object requires the key to
        // exist, so contains must come first.
        if (!c.is_object() || !c.contains(TypeKey(c)) || !c[TypeKey(c)].is_string()) {
            ctx.Error("a component needs a \"type\" (or \"component\") name");
            continue;
        }
        const std::string type = c[TypeKey(c)].get<std::string>();
        const TypeInfo* info = Types::Find(type);
        if (!info || info->isAsset || !info->create) {
            ctx.Error("unknown component type \"" + type + "\"");
            continue;
        }
        Behaviour* b = o.AddComponent(*info);
        ReadComponentFields(*b, c, ctx, false);
    }
    ctx.field.clear();
}

// An array adds components, while an object changes existing ones by type name. [{"type":
// "Mover"}] adds a Mover; {"Mover": {"speed": 3}} sets a field on the first Mover already there.
void PatchComponents(Object& o, const json& patches, LoadContext& ctx) {
    if (patches.is_array()) return AddComponents(o, patches, ctx);
    if (!patches.is_object()) return ctx.Error("\"components\" must be an array or an object");
    for (auto it = patches.begin(); it != patches.end(); ++it) {
        Behaviour* target = nullptr;
        for (auto& b : o.behaviours())
            if (b->type().name == it.key()) {
                target = b.get();
                break;
            }
        if (!target) {
            ctx.field = it.key();
            ctx.Error("no component of this type to override");
            continue;
        }
        if (!it->is_object()) {
            ctx.field = it.key();
            ctx.Error("expected an object of field values");
            continue;
        }
        ReadComponentFields(*target, *it, ctx, true);
    }
    ctx.field.clear();
}

std::unique_ptr<Object> BuildObject(const json& desc, LoadContext& ctx, const std::string& path,
                                    int depth);

void AddChildren(Object& o, const json& list, LoadContext& ctx, const std::string& path,
                 int depth);

/// Applies the plain keys of an object or override; `isNew` allows structure keys.
void ApplyKeys(Object& o, const json& desc, LoadContext& ctx, const std::string& path, int depth,
               bool isInstanceTop) {
    // nlohmann::json keeps object keys sorted, so they are applied in alphabetical and not in file
    // order: "children" are built before "components" are read, wherever the author put them.
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        const std::string& key = it.key();
        const json& v = *it;
        ctx.field = key;
        if (key == "name" || key == "comment") {
            // The name was used to build the path already; a comment is for the author.
            if (!v.is_string())
                ctx.Error("expected a string");
            else if (key == "name" && v.get_ref<const std::string&>().find_first_of(std::string_view("/\0", 2)) !=
                                          std::string::npos)
                ctx.Error("a name may not hold \"/\" (it steps into children in a path) or a NUL byte");
        } else if (key == "active") {
            if (!v.is_boolean())
                ctx.Error("expected true or false");
            else
                o.SetActive(v.get<bool>());
        } else if (key == "tag") {
            if (!v.is_string())
                ctx.Error("expected a string");
            else
                o.SetTag(v.get<std::string>());
        } else if (key == "layer") {
            int layer = 0;
            Codec<int>::Read(v, layer, ctx);
            if (layer < 0 || layer > 31)
                ctx.Error("layer must be 0..31");
            else
                o.SetLayer(layer);
        } else if (key == "position") {
            Vec3 p{};
            Codec<Vec3>::Read(v, p, ctx);
            o.transform().SetLocalPosition(p);
        } else if (key == "rotation") {
            Quat q{1, 0, 0, 0};
            Codec<Quat>::Read(v, q, ctx);
            o.transform().SetLocalRotation(q);
        } else if (key == "scale") {
            Vec3 s{1, 1, 1};
            // A single number scales all three axes: 2 becomes (2, 2, 2).
            if (v.is_number()) {
                float uniform = 1;
                Codec<float>::Read(v, uniform, ctx);
                s = Vec3(uniform);
            } else
                Codec<Vec3>::Read(v, s, ctx);
            // Written as a negated "within range" test so that NaN, for which every comparison is
            // false, is refused too. Negative scales pass down to -10000.
            if (!(glm::all(glm::lessThanEqual(glm::abs(s), Vec3(kMaxScale)))))
                ctx.Error("scale must be within -" + std::to_string(static_cast<int>(kMaxScale)) + ".." +
                          std::to_string(static_cast<int>(kMaxScale)));
            else
                o.transform().SetLocalScale(s);
        } else if (key == "components") {
            // Cleared so that messages from the nested reads do not carry this key as their field.
            ctx.field.clear();
            PatchComponents(o, v, ctx);
        } else if (key == "children") {
            ctx.field.clear();
            // Depth is passed on unchanged: it counts templates inside templates, not levels of
            // children.
            AddChildren(o, v, ctx, path, depth);
        } else if (key == "template" || (key == "overrides" && isInstanceTop)) {
            // Handled by the caller.
        } else {
            ctx.Error("unknown key");
        }
    }
    ctx.field.clear();
}

void AddChildren(Object& o, const json& list, LoadContext& ctx, const std::string& path,
                 int depth) {
    if (!list.is_array()) return ctx.Error("\"children\" must be an array");
    for (const json& c : list) {
        auto child = BuildObject(c, ctx, path, depth);
        // The reason is already in the context's errors; the siblings are still built so that
        // their mistakes are reported too.
        if (!child) continue;
        WorldInternal::AttachChild(o, std::move(child));
    }
}

// A name that is not a string falls back here without a message; ApplyKeys reports it when it
// reaches the key.
std::string NameOf(const json& desc, const std::string& fallback) {
    auto it = desc.find("name");
    if (it != desc.end() && it->is_string()) return it->get<std::string>();
    return fallback;
}

// Builds the template's own tree first, then lays the instance's keys over its root, and last the
// "overrides" over its descendants, so the outermost description wins.
std::unique_ptr<Object> BuildInstance(const json& desc, LoadContext& ctx,
                                      const std::string& parentPath, int depth) {
    const json& tname = desc["template"];
    if (!tname.is_string()) {
        ctx.field = "template";
        ctx.Error("expected a template resource name");
        ctx.field.clear();
        return nullptr;
    }
    if (depth >= kMaxTemplateDepth) {
        ctx.field = "template";
        ctx.Error("templates nest too deep (a template that contains itself?)");
        ctx.field.clear();
        return nullptr;
    }
    const Template* t = ResourcesOf::Current().LoadTemplate(tname.get<std::string>());
    if (!t) {
        ctx.field = "template";
        ctx.Error("no template \"" + tname.get<std::string>() + "\"");
        ctx.field.clear();
        return nullptr;
    }
    std::unique_ptr<Object> o;
    {
        // While the template is read, messages name its file and paths from its root. Leaving this
        // block restores the outer file and scope, so references written in the instance's own
        // keys resolve where the instance was written, not inside the template.
        Place keep(ctx);
        ctx.file = t->file();
        ctx.objectPath.clear();
        // The empty parent path together with a depth above 0 is how BuildObject recognises a
        // template's root.
        o = BuildObject(t->root(), ctx, "", depth + 1);
    }
    if (!o) return nullptr;
    // The instance's name wins over the template root's. It is set before the keys are applied
    // because the path in their messages is built from it.
    const std::string name = NameOf(desc, o->name());
    o->SetName(name);
    const std::string path = Join(parentPath, name);
    ctx.objectPath = path;
    ApplyKeys(*o, desc, ctx, path, depth, true);
    // Runs after ApplyKeys, so an override path can also reach children that the instance itself
    // added.
    auto ov = desc.find("overrides");
    if (ov != desc.end()) {
        if (!ov->is_object()) {
            ctx.field = "overrides";
            ctx.Error("expected an object of child paths");
        } else {
            for (auto it = ov->begin(); it != ov->end(); ++it) {
                Transform* target = o->transform().Find(it.key());
                ctx.objectPath = Join(path, it.key());
                if (!target) {
                    ctx.Error("override names no child of the template");
                    continue;
                }
                if (!it->is_object()) {
                    ctx.Error("expected an object of keys");
                    continue;
                }
                // Passing false makes a nested "overrides" key an unknown key: deeper objects are
                // reached by a longer path such as "Turret/Barrel" instead.
                ApplyKeys(target->gameObject(), *it, ctx, ctx.objectPath, depth, false);
            }
        }
    }
    ctx.objectPath = path;
    ctx.field.clear();
    return o;
}

/// Counts one object against the load's limits; false (with one error) past them.
bool AdmitObject(LoadContext& ctx) {
    if (ctx.objectsBuilt >= kMaxObjectsPerLoad) {
        // The counter still rises on each refusal, so it equals the limit only for the first
        // object over it. That one reports the error and the rest are refused quietly.
        if (ctx.objectsBuilt++ == kMaxObjectsPerLoad)
            ctx.Error("this load would create more than " + std::to_string(kMaxObjectsPerLoad) +
                      " objects (templates that multiply each other?)");
        return false;
    }
    if (ctx.nesting >= kMaxObjectNesting) {
        ctx.Error("objects nest deeper than " + std::to_string(kMaxObjectNesting) + " levels");
        return false;
    }
    ++ctx.objectsBuilt;
    return true;
}

/// Keeps the count of objects being built around the current one.
struct Nest {
    // Falls again on every way out of BuildObject, so siblings do not add up and only enclosing
    // objects count. This also bounds how deep the recursion uses the call stack.
    LoadContext& ctx;
    explicit Nest(LoadContext& c) : ctx(c) { ++ctx.nesting; }
    ~Nest() { --ctx.nesting; }
};

// Returns null when the entry cannot be built. The context's place is restored on return, so the
// next sibling starts from the parent's place.
std::unique_ptr<Object> BuildObject(const json& desc, LoadContext& ctx,
                                    const std::string& parentPath, int depth) {
    Place keep(ctx);
    if (!desc.is_object()) {
        ctx.Error("an object must be a JSON object");
        return nullptr;
    }
    // Checked before Nest raises the level and before anything is allocated, so a refused object
    // costs neither.
    if (!AdmitObject(ctx)) return nullptr;
    Nest nest(ctx);
    if (desc.contains("template")) return BuildInstance(desc, ctx, parentPath, depth);
    const std::string name = NameOf(desc, "Object");
    const std::string path = Join(parentPath, name);
    ctx.objectPath = path;
    auto o = std::make_unique<Object>(name);
    // Paths inside a template file are relative to its root.
    if (depth > 0 && parentPath.empty()) ctx.scopeRoot = o.get();
    // Keys that refer to other objects are only queued here, as their targets may not be built
    // yet.
    ApplyKeys(*o, desc, ctx, path, depth, false);
    return o;
}

/// Finds objects by path for one resolution pass as Transform::Find does (the first child of a
/// name wins), with the children of a parent that has many indexed by name on first use: a
/// level of many siblings that refer to each other would otherwise resolve in quadratic time.
class PathIndex {
public:
    explicit PathIndex(const std::vector<std::unique_ptr<Object>>& roots) : roots_(roots) {}

    // Inside a template, an empty path or "." means the template's root itself, and other paths
    // start below it. Without a scope root, the first step of the path names a scene root.
    Object* Resolve(const LoadContext::Pending& p) {
        if (p.scopeRoot) {
            if (p.path.empty() || p.path == ".") return p.scopeRoot;
            return Find(*p.scopeRoot, p.path);
        }
        const size_t slash = p.path.find('/');
        const std::string_view path(p.path);
        const std::string_view first = path.substr(0, slash);
        // Several roots may share a name. "Ship" gives the first one, but "Ship/Gun" tries each
        // Ship in turn until one has a Gun. Below the roots there is no such retry.
        for (Object* r : Roots(first)) {
            if (slash == std::string::npos) return r;
            if (Object* o = Find(*r, path.substr(slash + 1))) return o;
        }
        return nullptr;
    }

private:
    // Below this many children a scan is cheaper than a table.
    static constexpr size_t kIndexFrom = 32;
    using Table = std::unordered_map<std::string_view, std::vector<Object*>>;

    static void Fill(Table& t, const std::vector<std::unique_ptr<Object>>& list) {
        for (const auto& o : list) t[o->name()].push_back(o.get());
    }

    const std::vector<Object*>& Roots(std::string_view name) {
        if (!rootsIndexed_) {
            Fill(rootsByName_, roots_);
            rootsIndexed_ = true;
        }
        auto it = rootsByName_.find(name);
        return it == rootsByName_.end() ? none_ : it->second;
    }

    Object* Child(const Object& parent, std::string_view name) {
        const auto& list = parent.children();
        // A parent with 31 children is scanned; from 32 on, its table is built once and reused.
        // Both ways give the first child of that name, since Fill keeps the list order.
        if (list.size() < kIndexFrom) {
            for (const auto& c : list)
                if (c->name() == name) return c.get();
            return nullptr;
        }
        // try_emplace leaves an existing table alone and reports fresh only on the first visit, so
        // each parent is indexed once.
        auto [it, fresh] = children_.try_emplace(&parent);
        if (fresh) Fill(it->second, list);
        auto hit = it->second.find(name);
        return hit == it->second.end() ? nullptr : hit->second.front();
    }

    Object* Find(Object& from, std::string_view path) {
        Object* o = &from;
        // Takes one step per round: "A/B" finds A, then B below it. A trailing slash leaves an
        // empty rest, so "A/" gives A.
        while (!path.empty()) {
            const size_t slash = path.find('/');
            o = Child(*o, path.substr(0, slash));
            if (!o) return nullptr;
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return o;
    }

    const std::vector<std::unique_ptr<Object>>& roots_;
    // The tables hold views of object names and raw pointers, so no object may be renamed, added
    // or removed while the index is in use.
    Table rootsByName_;
    bool rootsIndexed_ = false;
    std::unordered_map<const Object*, Table> children_;
    // Lets Roots return a reference for a name that no root has.
    const std::vector<Object*> none_;
};

bool ResolveAll(LoadContext& ctx, const std::vector<std::unique_ptr<Object>>& roots) {
    // Takes the queue out of the context; the clear leaves the moved-from list in a known, empty
    // state.
    auto pending = std::move(ctx.pending());
    ctx.pending().clear();
    PathIndex index(roots);
    for (auto& p : pending) {
        if (!ctx.StillClaimed(p.guards)) continue;  // an override replaced this value
        Object* o = index.Resolve(p);
        // Goes back to the place where the reference was written, so a failed look-up is reported
        // there.
        ctx.file = p.file;
        ctx.objectPath = p.objectPath;
        ctx.field = p.field;
        if (!o) {
            ctx.Error("no object at path \"" + p.path + "\"");
            continue;
        }
        p.set(o);
    }
    ctx.field.clear();
    return !ctx.failed();
}


// All or nothing: errors are gathered over the whole scene, and roots is left empty if there were
// any.
bool BuildSceneRoots(const json& scene, LoadContext& ctx,
                     std::vector<std::unique_ptr<Object>>& roots) {
    roots.clear();
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        ctx.Error("a scene needs an \"objects\" array");
        return false;
    }
    for (auto it = scene.begin(); it != scene.end(); ++it) {
        if (it.key() != "objects" && it.key() != "name") {
            ctx.field = it.key();
            ctx.Error("unknown key");
            ctx.field.clear();
        }
    }
    for (const json& desc : scene["objects"]) {
        auto o = BuildObject(desc, ctx, "", 0);
        if (o) roots.push_back(std::move(o));
    }
    // Skipped after errors, since an object that was refused would be reported again by each
    // reference to it.
    if (!ctx.failed()) ResolveAll(ctx, roots);
    if (ctx.failed()) {
        roots.clear();
        return false;
    }
    return true;
}

std::unique_ptr<Object> BuildTemplateRoot(const Template& t, LoadContext& ctx) {
    ctx.file = t.file();
    // Depth 1 marks this as a template's root, so paths inside it are looked up from there.
    auto o = BuildObject(t.root(), ctx, "", 1);
    if (!o || ctx.failed()) return nullptr;
    // No scene surrounds the template, so references can only be found through a scope root.
    std::vector<std::unique_ptr<Object>> none;
    if (!ResolveAll(ctx, none)) return nullptr;
    return o;
}

}  // namespace

namespace Content {

bool BuildScene(const json& scene, LoadContext& ctx, std::vector<std::unique_ptr<Object>>& roots) {
    // A reader fault must cost the load, not the program.
    try {
        return BuildSceneRoots(scene, ctx, roots);
    } catch (const std::exception& e) {
        // For a throw while objects are being built, the Place destructors have already run, so
        // this message carries the outer place and not that of the object being read.
        ctx.Error(std::string("cannot read: ") + e.what());
    }
    // The throw may have come after some roots were added; the caller must not get half a scene.
    roots.clear();
    return false;
}

// Gives null on failure, with the reasons in ctx. A partly built tree is freed as its unique_ptr
// unwinds.
std::unique_ptr<Object> BuildTemplate(const Template& t, LoadContext& ctx) {
    try {
        return BuildTemplateRoot(t, ctx);
    } catch (const std::exception& e) {
        ctx.Error(std::string("cannot read: ") + e.what());
    }
    return nullptr;
}

}  // namespace Content

}  // namespace engine
