#pragma once
// Loads scenes by name from "Scenes/<Name>.scene.json". Loading replaces every scene but the
// keep-alive one: the old scene's objects are destroyed (their OnDestroyed runs) before the new
// scene's objects are created.

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class AsyncOperation {
public:
    bool IsDone() const { return _done; }
    // 0 when requested, 1 when done; advances over the frames the load takes.
    float Progress() const { return _progress; }
    bool Failed() const { return _failed; }
    const std::string& SceneName() const { return _scene; }

private:
    friend class SceneManager;
    std::string _scene;
    float _progress = 0.0f;
    bool _done = false;
    bool _failed = false;
    int _stage = 0;
    std::string _text;
    std::function<void()> _build;
};

class SceneManager {
public:
    // Loads at once. Returns false (logged, naming the file) when the scene is missing or malformed;
    // the old scene stays then. Content errors inside a well-formed file are logged and counted.
    static bool LoadScene(const std::string& name);
    // Starts a replacing load that completes over the next frames (see Update).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Advances pending loads; the frame loop calls it once per frame after the late updates.
    static void Update();
    // Content errors counted by the last load.
    static int LastErrorCount();
    static const std::string& ActiveSceneName();
    static bool Exists(const std::string& name);
};

}  // namespace Engine
