// Runtime: owns the objects of the running screens and drives them frame by frame: time, screens with
// their fade, lifecycle, routines, delayed calls, seeded random generators and the runtime modules
// (physics, tweens, input, store...) that hook into the frame.
#pragma once

#include "engine/core/color.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/frame_queue.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Runtime;

// A part of the runtime with frame hooks. Created on first use by Runtime::Get<T>() through a
// constructor taking the Runtime, or installed ready-made (tests inject backends that way).
class Module {
public:
    virtual ~Module() = default;
    virtual void OnFrameBegin() {}             // time has advanced; before any component runs
    virtual void OnFixedStep(float /*dt*/) {}  // 0..n times a frame, on game time
    virtual void OnAfterUpdate() {}
    virtual void OnAfterLateUpdate() {}
    virtual void OnEndOfFrame() {}          // destroyed objects are gone
    virtual void OnBeforeScreenChange() {}  // the old screen is still there
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnShutdown() {}  // objects are still there
};

struct RuntimeConfig {
    bool headless = true;
    std::string dataDir;     // where the profile and logs live
    std::uint64_t seed = 1;  // base of every seeded generator
};

using ScreenBuilder = std::function<void(Runtime&)>;

class Runtime {
public:
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kMaxTimeScale = 100.0f;
    // Fixed steps a frame at most: 8 covers time scale 8 at the headless frame, and a long window frame
    // (clamped to 0.1 s) at time scale 1.
    static constexpr int kMaxFixedStepsPerFrame = 8;

    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime that is alive now (the game's static instances reach it this way).
    static Runtime* Current();

    const RuntimeConfig& Config() const { return config_; }

    // --- Time
    const Time& GetTime() const { return time_; }
    float DeltaTime() const { return time_.deltaTime; }
    float UnscaledDeltaTime() const { return time_.unscaledDeltaTime; }
    float TimeScale() const { return time_.timeScale; }
    void SetTimeScale(float scale);
    void SetTargetFrameRate(int fps) { time_.targetFrameRate = fps; }
    void SetVSyncCount(int count) { time_.vSyncCount = count; }

    // --- Frames
    void Tick();                   // one fixed frame of 1/60 s (headless)
    void Tick(float realSeconds);  // one measured frame (window), clamped to Time::kMaxFrameTime
    void RunFrames(int count);
    bool InFrame() const { return inFrame_; }
    // Fixed steps run (or running) in the current frame, after the cap.
    int FixedStepsThisFrame() const { return fixedStepsThisFrame_; }
    // Game time that the cap on fixed steps dropped since start.
    double DroppedFixedTime() const { return droppedFixedTime_; }

    // --- Objects
    Entity* CreateEntity(std::string name, Entity* parent = nullptr);
    void Destroy(Entity* entity);
    void Destroy(Component* component);
    const std::vector<std::shared_ptr<Entity>>& Entities() const { return entities_; }
    Entity* FindEntity(const std::string& name) const;
    // Moves on whenever an object is created, marked for destruction, freed or renamed, so that a look-up
    // by name can be kept.
    std::uint64_t EntityListVersion() const { return entityListVersion_; }
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (auto& e : entities_) {
            if (e->IsDestroying() || (!includeInactive && !e->ActiveInHierarchy())) continue;
            if (auto* t = e->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& e : entities_) {
            if (e->IsDestroying() || (!includeInactive && !e->ActiveInHierarchy())) continue;
            e->GetComponents(out);
        }
    }

    // --- Screens
    int AddScreen(std::string name, ScreenBuilder builder);
    int ScreenCount() const { return static_cast<int>(screens_.size()); }
    int CurrentScreen() const { return currentScreen_; }
    std::string ScreenName(int index) const;
    // Fades out to `color`, switches at the end of the frame where the fade is full, fades back in.
    // The caller keeps running on the old screen until then.
    void LoadScreen(int index, Color color = Color::Black(), float fadeSeconds = kFadeSeconds);
    // Before the first frame: builds the screen at once, without fade.
    void StartScreen(int index);
    bool ScreenChangePending() const { return fadePhase_ == FadePhase::Out; }
    int PendingScreen() const { return pendingScreen_; }
    float FadeAmount() const { return fadeAmount_; }  // 0 clear .. 1 fully covered
    Color FadeColor() const { return fadeColor_; }
    Event<int> OnScreenLoaded;

    // --- Routines, delayed calls, posted work
    RoutineScheduler& Routines() { return routines_; }
    FrameQueue& Queue() { return queue_; }

    // --- Random: one generator per purpose, derived from the seed; replace one to script a test.
    Random& Rng(std::string_view purpose = "default");
    void SetRng(std::string_view purpose, std::uint64_t seed);
    // Every stream, existing or made later, starts over from Random::DeriveSeed(seed, purpose): a
    // battle begins from its own seed, whatever was drawn before it.
    void ReseedAll(std::uint64_t seed);

    // --- Modules
    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        return Install(std::make_unique<T>(*this));
    }
    // Components reach their modules every frame: the ones found are kept in a short list compared by
    // address, before the index, whose keys compare by type name.
    template <class T>
    T* Find() const {
        const void* key = &detail::kLookupKey<T>;
        for (const auto& [k, module] : foundModules_) {
            if (k == key) return static_cast<T*>(module);
        }
        auto it = moduleIndex_.find(std::type_index(typeid(T)));
        if (it == moduleIndex_.end()) return nullptr;
        foundModules_.emplace_back(key, it->second);
        return static_cast<T*>(it->second);
    }
    // Installs a module before anything reaches it (tests inject backends that way). A module is never
    // replaced: whoever installed or reached the one in place may hold it, and would be left on a freed
    // module. A second one is refused with an error, and the one in place is returned.
    template <class T>
    T& Install(std::unique_ptr<T> module) {
        auto key = std::type_index(typeid(T));
        if (auto it = moduleIndex_.find(key); it != moduleIndex_.end()) {
            RefuseModuleReplacement(typeid(T));
            return *static_cast<T*>(it->second);
        }
        T* raw = module.get();
        modules_.push_back(std::move(module));
        moduleIndex_.emplace(key, raw);
        return *raw;
    }

    // --- Window events
    void NotifyFocus(bool focused);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    friend class Entity;
    friend class Component;

    enum class FadePhase { None, Out, In };

    void BeginFrame(float realSeconds);
    void FixedSteps();
    void FixedUpdatePass(float dt);
    static std::string ModuleTypeName(const std::type_info& type);
    static void RefuseModuleReplacement(const std::type_info& type);
    void StartPass();
    void UpdatePass(bool late);
    void RefreshPassLists();
    void EndPass();
    static bool RunsNow(const Entity& e, const Component& c);
    // Something may have become startable: a component added or enabled, an object activated.
    void MarkStartPending() { startPending_ = true; }
    void FadeStep();
    void SwitchScreen();
    void DestroyPass();
    void DestroyComponentNow(Component& component);
    void MarkDestroy(Entity& entity);
    void ComponentAttached(Component& component);

    RuntimeConfig config_;
    Time time_;
    double fixedAccumulator_ = 0.0;
    int fixedStepsThisFrame_ = 0;
    double droppedFixedTime_ = 0.0;
    bool droppedLogged_ = false;
    bool inFrame_ = false;
    bool quitRequested_ = false;

    std::vector<std::shared_ptr<Entity>> entities_;
    std::size_t pendingDestroy_ = 0;
    std::uint64_t entityListVersion_ = 0;
    // Recent answers of FindEntity (misses too), good for this version of the object list.
    struct FoundEntity {
        std::string name;
        Entity* entity;
    };
    mutable std::vector<FoundEntity> found_;
    mutable std::uint64_t foundVersion_ = 0;

    // The started components with each per-frame hook, in the order the passes visit them. Only the
    // start pass and the freeing of objects change who is in them; activity and enabling are read as
    // each one's turn comes, as before.
    struct PassEntry {
        Entity* entity;
        Component* component;
    };
    std::vector<PassEntry> fixedList_;
    std::vector<PassEntry> updateList_;
    std::vector<PassEntry> lateList_;
    bool passListsStale_ = true;
    bool startPending_ = true;  // false: the start pass has nobody to start
    int passDepth_ = 0;         // frame passes running now
    // What is freed while a pass runs stays allocated until it ends, so its list never points at freed
    // memory.
    std::vector<std::shared_ptr<Entity>> deadEntities_;
    std::vector<std::shared_ptr<Component>> deadComponents_;

    struct Screen {
        std::string name;
        ScreenBuilder builder;
    };
    std::vector<Screen> screens_;
    int currentScreen_ = -1;
    int pendingScreen_ = -1;
    FadePhase fadePhase_ = FadePhase::None;
    float fadeSeconds_ = kFadeSeconds;
    float fadeAmount_ = 0.0f;
    Color fadeColor_ = Color::Black();
    bool switchNow_ = false;

    RoutineScheduler routines_;
    FrameQueue queue_;
    std::map<std::string, Random, std::less<>> rngs_;
    std::uint64_t rngSeed_ = config_.seed;  // base of the streams; ReseedAll replaces it

    std::vector<std::unique_ptr<Module>> modules_;
    std::map<std::type_index, Module*> moduleIndex_;
    mutable std::vector<std::pair<const void*, Module*>> foundModules_;
};

}  // namespace engine
