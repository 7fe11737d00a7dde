#pragma once
// State of one content build: where we are (file, object path, field) for error messages,
// and references to objects that are resolved once every object of the build exists.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

/// Most objects one load (a scene, or one instantiation) may create: a shipped level has a few
/// hundred, a level of 100,000 floating items about 200,000 (two objects an item). Templates
/// that each hold several instances of the next multiply fast and still stop here.
constexpr int kMaxObjectsPerLoad = 250000;
/// Deepest chain of objects one load may build, through children and templates together.
constexpr int kMaxObjectNesting = 256;

class LoadContext {
public:
    explicit LoadContext(std::string fileName) : file(std::move(fileName)) {}

    std::string file;        ///< Content file being read (changes inside templates).
    std::string objectPath;  ///< Path of the object being read, within that file.
    std::string field;       ///< Field being read ("ShipManager.capacity").
    /// The template instance that paths written in `file` are relative to; null when they
    /// are paths within the scene.
    Object* scopeRoot = nullptr;
    int objectsBuilt = 0;  ///< Objects created so far, against kMaxObjectsPerLoad.
    int nesting = 0;       ///< Objects being built around the current one.

    /// Records an error at the current place: "<file>: <path>: <field>: <message>".
    void Error(std::string_view message);
    bool failed() const { return !errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }

    /// Asks for the object at `path` (within the current file) once all objects exist.
    /// The request is dropped if a field guarding it is read again before then (a template
    /// override replaced the value, or rebuilt the list the request points into).
    void DeferObject(std::string path, std::function<void(Object*)> set);

    /// Marks `field` as read anew; requests made under an older claim of it are dropped.
    uint64_t Claim(const void* target) { return claims_[target] = ++nextClaim_; }
    /// Guards the requests made while it lives with the claim of `field`.
    class Guard {
    public:
        Guard(LoadContext& ctx, const void* target) : ctx_(ctx) {
            ctx_.guards_.push_back({target, ctx_.Claim(target)});
        }
        ~Guard() { ctx_.guards_.pop_back(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        LoadContext& ctx_;
    };
    /// True while every claim a request was made under is still the newest.
    bool StillClaimed(const std::vector<std::pair<const void*, uint64_t>>& guards) const;

    struct Pending {
        std::string path, file, objectPath, field;
        Object* scopeRoot;
        std::function<void(Object*)> set;
        std::vector<std::pair<const void*, uint64_t>> guards;
    };
    std::vector<Pending>& pending() { return pending_; }

private:
    std::vector<std::string> errors_;
    std::vector<Pending> pending_;
    std::map<const void*, uint64_t> claims_;
    uint64_t nextClaim_ = 0;
    std::vector<std::pair<const void*, uint64_t>> guards_;
};

}  // namespace engine
