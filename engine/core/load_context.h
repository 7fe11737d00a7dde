#pragma once
// State of one content build: where we are (file, object path, field) for error messages,
// and references to objects that are resolved once every object of the build exists.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

class LoadContext {
public:
    explicit LoadContext(std::string fileName) : file(std::move(fileName)) {}

    std::string file;        ///< Content file being read (changes inside templates).
    std::string objectPath;  ///< Path of the object being read, within that file.
    std::string field;       ///< Field being read ("ShipManager.capacity").
    /// The template instance that paths written in `file` are relative to; null when they
    /// are paths within the scene.
    Object* scopeRoot = nullptr;

    /// Records an error at the current place: "<file>: <path>: <field>: <message>".
    void Error(std::string_view message);
    bool failed() const { return !errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }

    /// Asks for the object at `path` (within the current file) once all objects exist.
    void DeferObject(std::string path, std::function<void(Object*)> set);

    struct Pending {
        std::string path, file, objectPath, field;
        Object* scopeRoot;
        std::function<void(Object*)> set;
    };
    std::vector<Pending>& pending() { return pending_; }

private:
    std::vector<std::string> errors_;
    std::vector<Pending> pending_;
};

}  // namespace engine
