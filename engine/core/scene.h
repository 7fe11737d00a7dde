#pragma once
// Scenes by build index. A scene owns its root objects. Loads happen at the end of a frame,
// at once or asynchronously with activation held back until allowed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

class Scene {
public:
    Scene(int buildIndex, std::string name, std::string file);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Build index, -1 for the scene of objects that survive loads, -2 for a scene opened
    /// from a file outside the build list.
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

private:
    friend class World;
    friend struct WorldInternal;
    friend class Object;
    friend class Transform;
    int buildIndex_;
    std::string name_;
    std::string file_;
    std::vector<std::unique_ptr<Object>> roots_;
};

/// Progress of an asynchronous scene load. Shared between the loader and game code.
struct AsyncOperation {
    /// 0..1; holds at 0.9 while `allowSceneActivation` is false.
    float progress = 0;
    bool isDone = false;
    /// False holds the loaded scene back; setting it true lets it activate.
    bool allowSceneActivation = true;
    bool failed = false;
};

namespace SceneManager {
/// Replaces the loaded scenes with this build index at the end of the frame.
void LoadScene(int buildIndex);
/// Starts loading in the background; activates once loaded and allowed.
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
/// The scene most recently loaded (new objects go there).
Scene* GetActiveScene();
int sceneCountInBuildSettings();
/// Runs after each scene load, once its objects are created and woken.
int AddSceneLoaded(std::function<void(Scene&)> listener);
void RemoveSceneLoaded(int id);
/// The errors of every queued load that failed, oldest first; the loaded scenes stay as they
/// were then, so a run waiting for the new scene must stop on these.
const std::vector<std::string>& FailedLoadErrors();
}  // namespace SceneManager

}  // namespace engine
