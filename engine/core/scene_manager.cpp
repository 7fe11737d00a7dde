// Scene loading by build index, at once or asynchronously, and object look-ups.
#include "engine/core/content.h"
#include "engine/core/hierarchy_version.h"
#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/core/user_file.h"
#include "engine/core/world_state.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <unordered_map>

namespace engine {

using WI = WorldInternal;

namespace {
// The fallback scene name: "Levels/Cave.json" gives "Cave".
std::string StemOf(const std::string& file) { return std::filesystem::path(file).stem().string(); }

std::string FormatSeconds(double s) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(3);
    o << s;
    return o.str();
}
}  // namespace

Scene::Scene(int buildIndex, std::string name, std::string file)
    : buildIndex_(buildIndex), name_(std::move(name)), file_(std::move(file)) {}
Scene::~Scene() = default;

// Gives the scene file for a build index, or an empty string when the index is out of range;
// callers treat empty as "no such scene". The list is read from build.json on the first call.
std::string WI::BuildSceneFile(int buildIndex) {
    WorldState& s = S();
    if (!s.buildListRead) {
        // Set before the read, so a missing or malformed list is reported once and then stays
        // empty instead of being read again at every call.
        s.buildListRead = true;
        const std::string path = W().assetsDir() + "/build.json";
        nlohmann::json j;
        std::string error;
        if (!Content::ReadJsonFile(path, j, error)) {
            Log::Error(error);
        } else if (!j.contains("scenes") || !j["scenes"].is_array()) {
            Log::Error(path + ": scenes: expected an array of scene files");
        } else {
            // Indexes count accepted entries only: ["a.json", 5, "b.json"] logs one error and
            // gives "b.json" index 1.
            for (auto& e : j["scenes"]) {
                if (e.is_string()) s.buildScenes.push_back(W().assetsDir() + "/" + e.get<std::string>());
                else Log::Error(path + ": scenes: expected file names");
            }
        }
    }
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= s.buildScenes.size()) return {};
    return s.buildScenes[static_cast<size_t>(buildIndex)];
}

// Logs the error and also keeps it for SceneManager::FailedLoadErrors, which is how game code
// learns of a queued load that failed.
void WI::FailLoad(const std::string& error) {
    Log::Error(error);
    S().failedLoadErrors.push_back(error);
}

// Builds a scene from `text` if given, otherwise from `file`, and returns it without adding it to
// the world. No object is activated here; that waits for ActivateScene, which lets an asynchronous
// load hold a finished scene back. On failure the errors are reported and the result is null, with
// the loaded scenes untouched.
std::unique_ptr<Scene> WI::BuildScene(int buildIndex, const std::string& file,
                                      const std::string* text, bool queued) {
    // A queued load has no caller to hear of its failure, so its errors are kept too.
    const auto fail = [queued](const std::string& error) {
        if (queued)
            FailLoad(error);
        else
            Log::Error(error);
    };
    std::shared_ptr<const nlohmann::json> parsed;
    std::string error;
    if (text) {
        auto j = std::make_shared<nlohmann::json>();
        // With text given, `file` is not opened: it only labels errors and the scene, and supplies
        // the fallback name. The parsed-scene cache is bypassed as well.
        if (!Content::ParseJson(*text, file, *j, error)) {
            fail(error);
            return nullptr;
        }
        parsed = std::move(j);
    } else {
        std::string fileText;
        if (ReadUserFile(file, Content::kMaxContentFileBytes, fileText, error) !=
            UserFileStatus::Ok) {
            fail(error);
            return nullptr;
        }
        auto& kept = S().parsedScenes;
        auto it = kept.find(file);
        // The file is read on every load and only the parsing is saved. Comparing the whole text
        // means an edited file is parsed again, while an unchanged one reuses its JSON.
        if (it != kept.end() && it->second.text == fileText) {
            parsed = it->second.json;
        } else {
            auto j = std::make_shared<nlohmann::json>();
            if (!Content::ParseJson(fileText, file, *j, error)) {
                // The file no longer holds the text this entry was parsed from, so the entry goes.
                if (it != kept.end()) kept.erase(it);
                fail(error);
                return nullptr;
            }
            parsed = std::move(j);
            // The text is moved only now because parsing needed it. The JSON is shared between the
            // cache and this load, so neither depends on the other keeping it.
            kept[file] = {std::move(fileText), parsed};
        }
    }
    const nlohmann::json& j = *parsed;
    LoadContext ctx(file);
    std::vector<std::unique_ptr<Object>> roots;
    if (!Content::BuildScene(j, ctx, roots)) {
        // Each error is reported on its own, then a summary with the count, such as "(1 error)" or
        // "(2 errors)".
        for (const std::string& e : ctx.errors()) fail(e);
        fail(file + ": scene not loaded (" + std::to_string(ctx.errors().size()) + " error" +
             (ctx.errors().size() == 1 ? "" : "s") + ")");
        return nullptr;
    }
    std::string name = j.contains("name") && j.at("name").is_string()
                           ? j.at("name").get<std::string>()
                           : StemOf(file);
    auto scene = std::make_unique<Scene>(buildIndex, std::move(name), file);
    for (auto& r : roots) {
        // The back pointer stays valid when the scene's unique_ptr is moved later, since the Scene
        // itself does not change address.
        r->scene_ = scene.get();
        scene->roots_.push_back(std::move(r));
    }
    return scene;
}

// Tears down and frees every scene but the one at index 0, which holds the objects that survive
// loads.
void WI::UnloadScenesExceptPersistent() {
    World& w = W();
    // All scenes are torn down before any is freed, so a destroy step that looks at an object in
    // another scene still finds it in memory.
    for (size_t i = 1; i < w.scenes_.size(); ++i) {
        for (auto& root : w.scenes_[i]->roots_) TearDown(root.get());
    }
    // Destroy steps may have queued more work on these objects; it dies with them.
    w.scenes_.erase(w.scenes_.begin() + 1, w.scenes_.end());
    // It may point at a scene just freed. Until a new one is set, new objects go to the persistent
    // scene.
    w.activeScene_ = nullptr;
}

// Replaces the loaded scenes with this one. The order counts: old scenes go first, then the new
// one joins the world and becomes active, and only then are its objects activated, so code run by
// activation can find them and creates new objects in this scene.
void WI::ActivateScene(std::unique_ptr<Scene> scene) {
    World& w = W();
    UnloadScenesExceptPersistent();
    Scene* raw = scene.get();
    w.scenes_.push_back(std::move(scene));
    w.activeScene_ = raw;
    std::vector<Object*> changed;
    // Propagate gathers the objects whose activity changed over all roots; Activate then handles
    // them together, once the whole scene has been gone through.
    for (auto& r : raw->roots_) Propagate(r.get(), true, changed);
    Activate(changed);
    Log::Info("scene: loaded " + std::to_string(raw->buildIndex()) + " \"" + raw->name() +
              "\" at " + FormatSeconds(w.time().unscaledTime) + " s real time");
    // Iterates over a copy, so a listener may add or remove listeners without breaking the loop.
    // One added now first runs at the next load, and one removed now may still run this time.
    auto listeners = S().sceneLoaded;
    for (auto& [id, fn] : listeners) fn(*raw);
}

// Works through the queued loads in order. A plain load is built and activated in one go; an
// asynchronous one is built in one call and activated in a later one, so it needs at least two
// calls even when activation is allowed from the start.
void WI::RunSceneLoads() {
    WorldState& s = S();
    if (s.loads.empty()) return;
    // The queue is emptied first because activating a scene can run code that queues another load.
    // Such a load lands in s.loads and waits for the next call, and this loop's vector is not
    // changed under it.
    auto loads = std::move(s.loads);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    s.loads.clear();
    std::vector<PendingLoad> keep;
    for (PendingLoad& l : loads) {
        // No operation object marks a load made by LoadScene. With several in the queue each
        // replaces the one before, so the last that builds stays loaded.
        if (!l.op) {
            if (auto scene = BuildScene(l.buildIndex, l.file, nullptr, true))
                ActivateScene(std::move(scene));
            continue;
        }
        if (!l.staged && !l.op->isDone) {
            l.staged = BuildScene(l.buildIndex, l.file, nullptr, true);
            if (!l.staged) {
                // A failed load is also done, so code polling isDone does not wait forever; it
                // must check `failed` to tell the two apart.
                l.op->failed = true;
                l.op->isDone = true;
                continue;
            }
            l.op->progress = 0.9f;
            keep.push_back(std::move(l));
            continue;
        }
        if (l.op->allowSceneActivation) {
            // The operation is marked done only afterwards, so activation steps and scene
            // listeners still see isDone false and progress 0.9.
            ActivateScene(std::move(l.staged));
            l.op->progress = 1.0f;
            l.op->isDone = true;
            continue;
        }
        keep.push_back(std::move(l));
    }
    // Held loads go behind any queued during this call: with A held and B queued meanwhile, the
    // next call handles B, then A.
    for (auto& l : keep) s.loads.push_back(std::move(l));
}

bool World::OpenScene(int buildIndex) {
    // The helpers below take no world argument and work on the current one, so this must come
    // first.
    WI::MakeCurrent(this);
    const std::string file = WI::BuildSceneFile(buildIndex);
    if (file.empty()) {
        Log::Error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    auto scene = WI::BuildScene(buildIndex, file, nullptr);
    // Unloading happens in ActivateScene, so a scene that cannot be built leaves the loaded ones
    // in place. The error is logged but not added to the failed loads, as the caller gets false.
    if (!scene) return false;
    WI::ActivateScene(std::move(scene));
    return true;
}

bool World::OpenSceneFile(const std::string& file) {
    WI::MakeCurrent(this);
    auto scene = WI::BuildScene(-2, file, nullptr);
    if (!scene) return false;
    WI::ActivateScene(std::move(scene));
    return true;
}

bool World::OpenSceneText(const std::string& text, const std::string& file) {
    WI::MakeCurrent(this);
    // The pointer to the text is what makes BuildScene skip the disk.
    auto scene = WI::BuildScene(-2, file, &text);
    if (!scene) return false;
    WI::ActivateScene(std::move(scene));
    return true;
}

namespace SceneManager {
// Only queues the load: the scenes stay as they are until RunSceneLoads. The index is resolved at
// once, so a bad one is reported at the call and nothing is queued.
void LoadScene(int buildIndex) {
    const std::string file = WI::BuildSceneFile(buildIndex);
    if (file.empty()) {
        WI::FailLoad("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    WI::S().loads.push_back({buildIndex, file, nullptr, nullptr});
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    const std::string file = WI::BuildSceneFile(buildIndex);
    if (file.empty()) {
        WI::FailLoad("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
        // The caller gets an operation that is already finished and failed, never null.
        op->failed = true;
        op->isDone = true;
        return op;
    }
    WI::S().loads.push_back({buildIndex, file, op, nullptr});
    return op;
}

Scene* GetActiveScene() { return World::Current()->activeScene(); }

int sceneCountInBuildSettings() {
    // Called only to have the build list read; the returned file is not needed.
    WI::BuildSceneFile(0);
    return static_cast<int>(WI::S().buildScenes.size());
}

int AddSceneLoaded(std::function<void(Scene&)> listener) {
    WorldState& s = WI::S();
    // Ids come from a counter that only rises here, so the id of a removed listener is not handed
    // to a new one.
    const int id = s.nextListener++;
    s.sceneLoaded[id] = std::move(listener);
    return id;
}
void RemoveSceneLoaded(int id) { WI::S().sceneLoaded.erase(id); }

const std::vector<std::string>& FailedLoadErrors() { return WI::S().failedLoadErrors; }
}  // namespace SceneManager

// ---- objects ----

Object* CreateObject(std::string name) {
    World& w = WI::W();
    // With no scene loaded, the object goes to the persistent scene and so outlives later loads.
    Scene* scene = w.activeScene() ? w.activeScene() : &w.persistentScene();
    auto o = std::make_unique<Object>(std::move(name));
    Object* raw = o.get();
    // Ownership passes to the scene before activation, so steps run by Activate find the object in
    // place; `raw` stays valid because only the pointer moves.
    WI::PlaceRoot(*scene, std::move(o));
    std::vector<Object*> changed;
    WI::Propagate(raw, true, changed);
    WI::Activate(changed);
    return raw;
}

Object* Instantiate(const Template& original, Transform* parent) {
    World& w = WI::W();
    LoadContext ctx(original.file());
    auto o = Content::BuildTemplate(original, ctx);
    if (!o) {
        // Building the template logs nothing by itself here, so its collected errors are written
        // out before giving null.
        for (const std::string& e : ctx.errors()) Log::Error(e);
        return nullptr;
    }
    Object* raw = o.get();
    bool parentActive;
    if (parent) {
        WI::AttachChild(parent->gameObject(), std::move(o));
        // Under an inactive parent the new object must not count as active, whatever its own flag
        // says, so the parent's state is passed to Propagate.
        parentActive = parent->gameObject().activeInHierarchy();
    } else {
        Scene* scene = w.activeScene() ? w.activeScene() : &w.persistentScene();
        WI::PlaceRoot(*scene, std::move(o));
        parentActive = true;
    }
    std::vector<Object*> changed;
    WI::Propagate(raw, parentActive, changed);
    WI::Activate(changed);
    return raw;
}

Object* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent) {
    // Placed before creation steps run, as if authored there.
    World& w = WI::W();
    LoadContext ctx(original.file());
    auto o = Content::BuildTemplate(original, ctx);
    if (!o) {
        for (const std::string& e : ctx.errors()) Log::Error(e);
        return nullptr;
    }
    Object* raw = o.get();
    bool parentActive = true;
    if (parent) {
        WI::AttachChild(parent->gameObject(), std::move(o));
        parentActive = parent->gameObject().activeInHierarchy();
    } else {
        Scene* scene = w.activeScene() ? w.activeScene() : &w.persistentScene();
        WI::PlaceRoot(*scene, std::move(o));
    }
    // Set once the parent is attached, so the placement is applied in the final hierarchy, and
    // ahead of Activate, which must see the object where it belongs.
    raw->transform().SetPosition(position);
    raw->transform().SetRotation(rotation);
    std::vector<Object*> changed;
    WI::Propagate(raw, parentActive, changed);
    WI::Activate(changed);
    return raw;
}

void DontDestroyOnLoad(Object* object) {
    if (!object) return;
    // Moves the whole tree: a scene owns only roots, so a child cannot survive without its topmost
    // ancestor.
    WI::MoveToScene(&object->transform().root().gameObject(), WI::W().persistentScene());
}

void WI::PlaceRoot(Scene& scene, std::unique_ptr<Object> o) {
    // Only the root's scene pointer is set; code starting at a child climbs to the root before
    // asking for the scene, as WalkOrder::Key does.
    o->scene_ = &scene;
    scene.roots_.push_back(std::move(o));
}

void WI::MoveToScene(Object* root, Scene& to) {
    Scene* from = root->scene_;
    // Moving to the scene it is already in changes nothing, so it keeps its place among the roots
    // and the hierarchy version is not raised.
    if (!from || from == &to) return;
    HierarchyChanged();  // the walk meets it in another scene now
    auto& list = from->roots_;
    auto it = std::find_if(list.begin(), list.end(), [root](auto& p) { return p.get() == root; });
    if (it == list.end()) return;
    // Ownership is taken out before the erase, which would otherwise destroy the object.
    auto owned = std::move(*it);
    list.erase(it);
    PlaceRoot(to, std::move(owned));
}

namespace {
// Visits an object, then its children depth first, and stops as soon as `f` returns true; the
// result tells whether it was stopped.
template <class F>
bool Walk(Object* o, F&& f) {
    if (f(o)) return true;
    for (auto& c : o->children())
        if (Walk(c.get(), f)) return true;
    return false;
}
}  // namespace

Object* FindWithTag(std::string_view tag) {
    Object* found = nullptr;
    for (auto& scene : WI::W().scenes())
        for (auto& r : scene->roots())
            if (Walk(r.get(), [&](Object* o) {
                    // An object that is inactive or marked for destruction is passed over, but its
                    // children are still visited and judged on their own.
                    if (o->activeInHierarchy() && !o->destroyQueued() && o->CompareTag(tag))
                        found = o;
                    return found != nullptr;
                }))
                return found;
    return nullptr;
}

Object* FindObject(std::string_view path) {
    const size_t slash = path.find('/');
    // "A/B/C" splits into root "A" and the remainder "B/C"; with no slash, substr up to npos takes
    // the whole path.
    const std::string_view first = path.substr(0, slash);
    for (auto& scene : WI::W().scenes())
        for (auto& r : scene->roots()) {
            if (r->name() != first) continue;
            if (slash == std::string_view::npos) return r.get();
            // If several roots share the name, a failed look-up under one goes on to the next.
            // Activity is not checked, so inactive objects are found too.
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
    return nullptr;
}

std::vector<Behaviour*> FindBehaviours(bool (*match)(Behaviour*)) {
    std::vector<Behaviour*> out;
    for (auto& scene : WI::W().scenes())
        for (auto& r : scene->roots())
            Walk(r.get(), [&](Object* o) {
                if (!o->activeInHierarchy()) return false;
                for (auto& b : o->behaviours())
                    if (!b->destroyQueued() && match(b.get())) out.push_back(b.get());
                // False keeps the walk going, since all matches are wanted and not just the first.
                return false;
            });
    return out;
}

namespace {

/// Where a walk of the loaded scenes meets each behaviour, as a key that sorts in walk order:
/// the scene's index, then each ancestor's sibling index plus one from the root down, then a
/// zero (an object's behaviours come before its children) and the behaviour's place on its
/// object. Siblings are numbered by one pass over each parent's children, so a parent of many
/// items costs once a look-up.
class WalkOrder {
public:
    /// False when the object hangs from no loaded scene (the walk would not meet it).
    bool Key(Behaviour* b, std::vector<size_t>& key) {
        // The key is gathered from the object upwards and then reversed. For behaviour 2 on child
        // 1 of root 0 in scene 1 it collects 2, 1, 1, turns them into 1, 1, 2 and appends 0, 2.
        // Behaviour 0 on that root has the key 1, 1, 0, 0 and sorts earlier, as 0 is less than 2.
        key.clear();
        const Object* o = &b->gameObject();
        for (; o->parentObject(); o = o->parentObject()) {
            const size_t i = IndexOf(*o);
            if (i == kNone) return false;
            // The added one keeps child entries above the zero that introduces an object's own
            // behaviours.
            key.push_back(i + 1);
        }
        const auto& scenes = WI::W().scenes();
        const Scene* scene = o->scene();
        size_t sceneIndex = 0;
        while (sceneIndex < scenes.size() && scenes[sceneIndex].get() != scene) ++sceneIndex;
        // Must precede IndexOf, which reads the roots through the scene pointer when an object has
        // no parent.
        if (!scene || sceneIndex == scenes.size()) return false;
        const size_t rootIndex = IndexOf(*o);
        if (rootIndex == kNone) return false;
        key.push_back(rootIndex + 1);
        key.push_back(sceneIndex);
        std::reverse(key.begin(), key.end());
        const auto& own = b->gameObject().behaviours();
        size_t at = 0;
        while (at < own.size() && own[at].get() != b) ++at;
        key.push_back(0);
        key.push_back(at);
        return true;
    }

private:
    static constexpr size_t kNone = SIZE_MAX;
    static constexpr int kScans = 8;
    using List = std::vector<std::unique_ptr<Object>>;
    struct Owner {
        const List* list;
        int asks;
    };
    // kNone for an object its parent does not list (one being moved or torn down). A few
    // asks of one parent are cheaper scanned; a parent asked often (many items of one kind
    // under it) has all its children numbered once.
    size_t IndexOf(const Object& o) {
        // Lists are recognised by address, and positions are remembered, so a WalkOrder holds good
        // only while the hierarchy stays unchanged; Collect makes a new one for each look-up.
        const List& list = o.parentObject() ? o.parentObject()->children() : o.scene()->roots();
        auto owner = std::find_if(owners_.begin(), owners_.end(),
                                  [&](const Owner& x) { return x.list == &list; });
        // The iterator returned by insert is used because growing the vector invalidates earlier
        // ones.
        if (owner == owners_.end()) owner = owners_.insert(owners_.end(), {&list, 0});
        if (owner->asks < kScans) {
            ++owner->asks;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].get() == &o) return i;
            return kNone;
        }
        // The first eight asks of a list are scanned; the ninth numbers all its children and
        // raises the count to nine, so later asks go straight to the map.
        if (owner->asks == kScans) {
            ++owner->asks;
            for (size_t i = 0; i < list.size(); ++i) index_.emplace(list[i].get(), i);
        }
        // One map serves all lists: an object sits in a single list, and its own list has been
        // numbered by the time it is looked up.
        const auto it = index_.find(&o);
        return it == index_.end() ? kNone : it->second;
    }
    std::vector<Owner> owners_;
    std::unordered_map<const Object*, size_t> index_;
};

}  // namespace

namespace {

/// One live behaviour of a list, or null.
Behaviour* Sample(const WorldState::TypeList& list) {
    // Entries whose behaviour is gone give null and are passed over.
    for (const Ref<Behaviour>& r : list.live)
        if (Behaviour* b = r.get()) return b;
    return nullptr;
}

/// Live behaviours on active objects from the lists `take` accepts, in walk order. Every
/// entry of a list has the same exact type: one answer serves them all.
template <class Take>
std::vector<Behaviour*> CollectAnyOrder(Take&& take) {
    WorldState& s = WI::S();
    std::vector<Behaviour*> found;
    for (WorldState::TypeList& list : s.byType) {
        // `take` is asked once per non-empty list, not once per behaviour; state that differs
        // between behaviours is tested below.
        if (list.live.empty() || !take(list)) continue;
        for (const Ref<Behaviour>& r : list.live) {
            Behaviour* b = r.get();
            if (b && !b->destroyQueued() && b->gameObject().activeInHierarchy()) found.push_back(b);
        }
    }
    return found;
}

// Takes the same behaviours as CollectAnyOrder, drops those hanging from no loaded scene and sorts
// the rest as a walk would meet them, without walking every object.
template <class Take>
std::vector<Behaviour*> Collect(Take&& take) {
    std::vector<Behaviour*> found = CollectAnyOrder(take);
    if (found.size() < 2) {
        WalkOrder order;
        std::vector<size_t> key;
        // A single result needs no sorting, but its key is still asked for, because that is the
        // test for hanging from a loaded scene.
        if (!found.empty() && !order.Key(found.front(), key)) found.clear();
        return found;
    }
    struct Keyed {
        std::vector<size_t> key;
        Behaviour* b;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(found.size());
    WalkOrder order;
    for (Behaviour* b : found) {
        Keyed k{{}, b};
        if (order.Key(b, k.key)) keyed.push_back(std::move(k));
    }
    // Vectors compare element by element, which gives walk order. Two behaviours never share a
    // key, so the unstable sort cannot vary the result.
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& x, const Keyed& y) { return x.key < y.key; });
    found.clear();
    for (const Keyed& k : keyed) found.push_back(k.b);
    return found;
}

}  // namespace

std::vector<Behaviour*> FindBehavioursByType(const std::function<bool(Behaviour*)>& match) {
    return Collect([&](const WorldState::TypeList& list) {
        Behaviour* sample = Sample(list);
        // The answer for one sample stands for its whole list, so `match` must judge by type alone
        // and not by the state of the behaviour it is given.
        return sample && match(sample);
    });
}

namespace {

/// Whether a list of behaviours of one exact type converts to `target`.
bool ListConverts(const WorldState::TypeList& list, const TypeInfo& target,
                  bool (*converts)(Behaviour*)) {
    // Type information settles most of this without touching an object. Only when it cannot tell
    // is a live sample converted, and a list without a live one then counts as no match.
    switch (list.type->Matches(target)) {
        case TypeInfo::Match::Yes:
            return true;
        case TypeInfo::Match::No:
            return false;
        case TypeInfo::Match::Unknown:
            break;
    }
    Behaviour* sample = Sample(list);
    return sample && converts(sample);
}

}  // namespace

std::vector<Behaviour*> FindBehavioursByTypeAnyOrder(const TypeInfo& target,
                                                     bool (*converts)(Behaviour*)) {
    // Nothing is cached or sorted, and scene membership is not tested, so a behaviour on an active
    // object outside the loaded scenes can appear here but not in the ordered version.
    return CollectAnyOrder(
        [&](const WorldState::TypeList& list) { return ListConverts(list, target, converts); });
}

std::vector<Behaviour*> FindBehavioursByType(const TypeInfo& target, bool (*converts)(Behaviour*)) {
    // Scans ask for the same types many times between changes (the station markers every
    // frame): the sorted answer is kept until the hierarchy changes. Everything it rests on
    // (behaviours made or gone, destroy marks, activity, parents, sibling and scene order)
    // raises the hierarchy version.
    WorldState& s = WI::S();
    // The type id is used directly as an index, so the table grows to id + 1 entries; the
    // reference is taken only after the resize, which may move them.
    if (target.id >= s.foundOfType.size()) s.foundOfType.resize(target.id + 1);
    WorldState::FoundOfType& kept = s.foundOfType[target.id];
    // Read before collecting: if the version rose meanwhile, the answer is stored under the older
    // number and is worked out again at the next call.
    const uint64_t hierarchy = HierarchyVersion();
    // Answers are kept by target id alone, so callers must pass an equivalent `converts` for the
    // same target. The list is returned as a copy, which the caller may change freely.
    if (kept.valid && kept.hierarchy == hierarchy) return kept.found;
    kept.found = Collect(
        [&](const WorldState::TypeList& list) { return ListConverts(list, target, converts); });
    kept.valid = true;
    kept.hierarchy = hierarchy;
    return kept.found;
}

}  // namespace engine
