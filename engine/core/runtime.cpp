/*
 * Advances the clock, runs each frame's phases in a fixed order, and creates, starts and frees
 * objects along the way. A frame goes from posted work through the start pass, fixed steps,
 * updates, routines, late updates and the fade to the freeing of objects. Destroying only sets
 * flags and a pending count; DestroyPass later delivers OnDestroy and releases memory, either near
 * the end of a frame or inside a screen switch. The update passes walk prebuilt lists that are
 * rebuilt when a stale flag says so, and a depth counter keeps freed objects allocated while such
 * a pass is running.
 */
#include "engine/core/runtime.h"

#include "engine/core/log.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
// Holds the runtime constructed last; null before the first one exists and after that one is
// destroyed.
Runtime* g_current = nullptr;
}

// The scheduler keeps a reference to time_, so time_ has to stay declared before routines_ in the
// class.
Runtime::Runtime(RuntimeConfig config) : config_(std::move(config)), routines_(time_) {
    g_current = this;
}

// The order matters: modules hear of the shutdown first, then objects get OnDestroy while modules
// can still answer, and only then do the modules go.
Runtime::~Runtime() {
    for (auto& m : modules_) m->OnShutdown();
    // Every object goes, persistent ones too, while the modules they talk to still exist.
    for (auto& e : entities_) {
        if (!e->IsDestroying()) MarkDestroy(*e);
    }
    DestroyPass();
    // Modules go last to first. One whose constructor reached another through Get was installed
    // after it, so it is destroyed before the module it depends on.
    queue_.Clear();
    while (!modules_.empty()) modules_.pop_back();
    moduleIndex_.clear();
    foundModules_.clear();
    if (g_current == this) g_current = nullptr;
}

Runtime* Runtime::Current() {
    return g_current;
}

void Runtime::SetTimeScale(float scale) {
    // NaN would stop game time for good and infinity would spin the fixed steps forever.
    if (!(scale >= 0.0f)) scale = 0.0f;
    // Takes effect with the next frame, since deltaTime is computed once in BeginFrame. For
    // example, 250 becomes 100 and -1 becomes 0, which pauses game time.
    time_.timeScale = std::min(scale, kMaxTimeScale);
}

// ---------------------------------------------------------------------------------------------- frames

void Runtime::Tick() {
    BeginFrame(Time::kFixedStep);
}

void Runtime::Tick(float realSeconds) {
    // The negated test also catches NaN, which would otherwise poison the running clocks. A zero
    // still runs a whole frame, only without time passing.
    if (!(realSeconds >= 0.0f)) realSeconds = 0.0f;
    BeginFrame(std::min(realSeconds, Time::kMaxFrameTime));
}

void Runtime::RunFrames(int count) {
    // A quit requested inside a frame lets that frame finish and prevents the next; a count of
    // zero or less runs nothing.
    for (int i = 0; i < count && !quitRequested_; ++i) Tick();
}

void Runtime::BeginFrame(float realSeconds) {
    inFrame_ = true;
    // Counted before anything runs, so that a component created by posted work or a hook carries
    // this frame's number and StartPass leaves it for the next frame.
    ++time_.frameCount;
    time_.unscaledDeltaTime = realSeconds;
    time_.deltaTime = realSeconds * time_.timeScale;
    time_.unscaledTime += realSeconds;
    time_.time += time_.deltaTime;

    queue_.RunPending();
    // Looped by index, here and below, because a hook may install a module on first use, which can
    // reallocate the vector. The newcomer is then reached by the same loop.
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnFrameBegin();
    StartPass();

    FixedSteps();

    UpdatePass(false);
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnAfterUpdate();
    routines_.Step();
    UpdatePass(true);
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnAfterLateUpdate();
    // The fade comes after the late updates, so components finish their frame on the old screen.
    // The DestroyPass that follows also takes whatever the new screen's builder destroyed.
    FadeStep();
    DestroyPass();
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnEndOfFrame();
    inFrame_ = false;
}

void Runtime::FixedSteps() {
    // On game time, never longer than one step, so a faster game runs more of them; but never more
    // than the cap, or one slow frame would make the next slower still.
    fixedAccumulator_ += time_.deltaTime;
    constexpr double kStep = Time::kFixedStep;
    constexpr double kSlack = 1e-7;  // sums of float frame times land a hair under a whole step
    int steps = 0;
    // The slack lets a sum such as 0.01666666 count as a full step of 1/60 s instead of delaying
    // it by a frame.
    while (fixedAccumulator_ >= kStep - kSlack && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= kStep;
        ++steps;
    }
    // Only whole steps are dropped and the fraction stays. At time scale 10 with a 1/60 s frame,
    // 10 steps are due, 8 run, and 2 steps, about 0.033 s, are added to the dropped total.
    if (fixedAccumulator_ >= kStep - kSlack) {
        const double whole = std::floor((fixedAccumulator_ + kSlack) / kStep);
        const double dropped = whole * kStep;
        fixedAccumulator_ -= dropped;
        droppedFixedTime_ += dropped;
        if (!droppedLogged_) {
            droppedLogged_ = true;
            Log::Warning(
                "Runtime: game time runs ahead of the frames; {} fixed steps a frame at most, {:.3f} s "
                "of physics dropped (logged once)",
                kMaxFixedStepsPerFrame, dropped);
        }
    }
    // A step accepted through the slack can leave the accumulator a hair below zero.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
    // Stored before the steps run, so a hook in the first step already reads the total for this
    // frame.
    fixedStepsThisFrame_ = steps;

    for (int step = 0; step < steps; ++step) {
        FixedUpdatePass(Time::kFixedStep);
        for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnFixedStep(Time::kFixedStep);
    }
}

// Lists follow object order, then component order within each object. Inactive or disabled
// components stay listed, because RunsNow decides that at their turn; toggling them therefore
// needs no rebuild.
void Runtime::RefreshPassLists() {
    passListsStale_ = false;
    fixedList_.clear();
    updateList_.clear();
    lateList_.clear();
    for (const auto& e : entities_) {
        for (const auto& c : e->components_) {
            if (!c->started_) continue;
            if (c->hasFixedUpdate_) fixedList_.push_back({e.get(), c.get()});
            if (c->hasUpdate_) updateList_.push_back({e.get(), c.get()});
            if (c->hasLateUpdate_) lateList_.push_back({e.get(), c.get()});
        }
    }
}

// Whether a listed component gets its hook now. An object deactivated by one of its components skips
// the rest of them this pass; a component freed meanwhile (OnDestroy delivered) is skipped as one no
// longer in the object list would be.
bool Runtime::RunsNow(const Entity& e, const Component& c) {
    // destroying_ without created_ means OnDestroy was delivered. A component only marked for
    // destruction still passes, so it keeps its hooks until then.
    return e.activeInHierarchy_ && c.enabled_ && !(c.destroying_ && !c.created_);
}

void Runtime::FixedUpdatePass(float dt) {
    if (passListsStale_) RefreshPassLists();
    // While the depth is above zero, DestroyPass parks what it frees instead of releasing it,
    // which keeps the pointers in the list valid.
    ++passDepth_;
    for (std::size_t i = 0; i < fixedList_.size(); ++i) {
        // Copied rather than referenced, since a hook that ticks the runtime again could rebuild
        // the list.
        const PassEntry entry = fixedList_[i];
        Component* c = entry.component;
        if (!RunsNow(*entry.entity, *c)) continue;
        c->OnFixedUpdate(dt);
    }
    EndPass();
}

void Runtime::StartPass() {
    // Objects created during this pass are not started before the next frame.
    if (!startPending_) return;
    // Cleared before the loop so that a component attached or enabled by an OnStart can set it
    // again for the next frame.
    startPending_ = false;
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        Entity* e = entities_[i].get();
        if (!e->activeInHierarchy_ || e->IsDestroying()) continue;
        for (std::size_t j = 0; j < e->components_.size(); ++j) {
            Component* c = e->components_[j].get();
            if (c->started_ || !c->enabled_ || c->IsDestroying()) continue;
            if (c->createdFrame_ >= time_.frameCount) {
                startPending_ = true;  // its turn comes next frame
                continue;
            }
            // Set before the call, so that OnStart is delivered once even if the hook leads back
            // here. The lists go stale because only started components are in them.
            c->started_ = true;
            passListsStale_ = true;
            c->OnStart();
            // OnStart may have deactivated its own object; the remaining components wait until it
            // is active again.
            if (!e->activeInHierarchy_) break;
        }
    }
}

void Runtime::UpdatePass(bool late) {
    if (passListsStale_) RefreshPassLists();
    ++passDepth_;
    // An object marked for destruction still gets the rest of its frame.
    const std::vector<PassEntry>& list = late ? lateList_ : updateList_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PassEntry entry = list[i];
        Component* c = entry.component;
        if (!RunsNow(*entry.entity, *c)) continue;
        if (late) {
            c->OnLateUpdate();
        } else {
            c->OnUpdate();
        }
    }
    EndPass();
}

void Runtime::EndPass() {
    // With nested passes only the outermost one releases the parked objects, as an outer list may
    // still point at them.
    if (--passDepth_ > 0) return;
    deadComponents_.clear();
    deadEntities_.clear();
}

// ---------------------------------------------------------------------------------------------- objects

Entity* Runtime::CreateEntity(std::string name, Entity* parent) {
    auto entity = std::make_shared<Entity>(*this, std::move(name));
    Entity* raw = entity.get();
    // The runtime owns the object; the returned pointer is only borrowed and dies with the object
    // in DestroyPass.
    entities_.push_back(std::move(entity));
    ++entityListVersion_;
    if (parent) raw->SetParent(parent, false);
    return raw;
}

void Runtime::ComponentAttached(Component& c) {
    c.createdFrame_ = time_.frameCount;
    // DestroyPass delivers OnDestroy only to components with this flag, so it has to be set before
    // any hook can destroy the component.
    c.created_ = true;
    startPending_ = true;
    c.AttachInstance();
    // Added to an object already on its way out: it goes with it, through OnDestroy like the others.
    if (c.entity_->destroying_) {
        c.destroying_ = true;
        c.entity_->ComponentsChanged();
        ++pendingDestroy_;
    }
    c.OnCreate();
    // A component destroyed in its own OnCreate, or added to a dying object, gets no OnEnable and
    // hence no OnDisable later.
    if (c.IsDestroying()) return;
    // enableSent_ pairs the two hooks: it prevents a second OnEnable when OnCreate already caused
    // one, and DestroyComponentNow reads it to decide on OnDisable.
    if (c.enabled_ && c.entity_->ActiveInHierarchy() && !c.enableSent_) {
        c.enableSent_ = true;
        c.OnEnable();
    }
}

// Sets flags down the whole subtree and frees nothing, so pointers stay usable until DestroyPass.
// The early return keeps a second call from counting again, and the version change makes
// FindEntity forget the object.
void Runtime::MarkDestroy(Entity& entity) {
    if (entity.destroying_) return;
    entity.destroying_ = true;
    entity.ComponentsChanged();
    ++entityListVersion_;
    ++pendingDestroy_;
    for (auto& c : entity.components_) {
        if (!c->destroying_) {
            c->destroying_ = true;
            ++pendingDestroy_;
        }
    }
    for (Entity* child : entity.children_) MarkDestroy(*child);
}

void Runtime::Destroy(Entity* entity) {
    if (!entity) return;
    MarkDestroy(*entity);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    if (component->entity_) component->entity_->ComponentsChanged();
    ++pendingDestroy_;
}

// Routines and delayed calls are cancelled last, so that those started from OnDisable or OnDestroy
// are caught as well.
void Runtime::DestroyComponentNow(Component& c) {
    if (c.enableSent_) {
        c.enableSent_ = false;
        c.OnDisable();
    }
    c.DetachInstance();
    c.OnDestroy();
    routines_.StopAll(&c);
    routines_.CancelAllCalls(&c);
}

void Runtime::DestroyPass() {
    // OnDestroy may destroy more objects: repeat until nothing is pending.
    while (pendingDestroy_ > 0) {
        // Reset before the hooks run; anything they destroy raises it again and causes another
        // round.
        pendingDestroy_ = 0;
        for (std::size_t i = 0; i < entities_.size(); ++i) {
            Entity* e = entities_[i].get();
            for (std::size_t j = 0; j < e->components_.size(); ++j) {
                Component& c = *e->components_[j];
                if (c.destroying_ && c.created_) {
                    // Cleared before the hooks, so a nested pass cannot deliver OnDestroy twice.
                    c.created_ = false;  // marks "OnDestroy delivered"
                    DestroyComponentNow(c);
                }
            }
        }
        // An OnDestroy added a component to an object already passed over: deliver its OnDestroy on
        // the next round before anything is freed.
        const bool undelivered = std::any_of(entities_.begin(), entities_.end(), [](const auto& e) {
            return std::any_of(e->components_.begin(), e->components_.end(),
                               [](const auto& c) { return c->destroying_ && c->created_; });
        });
        if (undelivered) continue;
        for (auto& e : entities_) {
            // Dying objects are skipped here, as their components go with them below.
            if (!e->destroying_) {
                const auto gone = std::erase_if(e->components_, [this](const std::shared_ptr<Component>& c) {
                    const bool freed = c->destroying_ && !c->created_;
                    if (freed && passDepth_ > 0) deadComponents_.push_back(c);
                    return freed;
                });
                if (gone > 0) {
                    ++e->componentsVersion_;
                    e->ComponentsChanged();
                    passListsStale_ = true;
                }
            }
        }
        // Detach destroyed entities from surviving parents, then drop them (their Refs expire).
        for (auto& e : entities_) {
            // A child of a dying parent needs no detaching, since both leave in the same round.
            if (e->destroying_ && e->parent_ && !e->parent_->destroying_) {
                std::erase(e->parent_->children_, e.get());
                e->parent_ = nullptr;
                e->MarkTransformDirty();
            }
        }
        // These extra references keep the objects alive while entities_ is compacted, so
        // destructors run only at the clear, when the list is consistent again.
        std::vector<std::shared_ptr<Entity>> dying;
        for (auto& e : entities_) {
            if (e->destroying_) dying.push_back(e);
        }
        if (!dying.empty()) {
            passListsStale_ = true;
            ++entityListVersion_;
        }
        if (passDepth_ > 0) deadEntities_.insert(deadEntities_.end(), dying.begin(), dying.end());
        std::erase_if(entities_, [](const std::shared_ptr<Entity>& e) { return e->destroying_; });
        dying.clear();
    }
}

Entity* Runtime::FindEntity(const std::string& name) const {
    // Screens look the same few objects up every frame, among hundreds.
    constexpr std::size_t kKeptAnswers = 16;
    // One version covers all kept answers: any change to the object list discards them together.
    if (foundVersion_ != entityListVersion_) {
        foundVersion_ = entityListVersion_;
        found_.clear();
    }
    for (const FoundEntity& f : found_) {
        if (f.name == name) return f.entity;
    }
    Entity* entity = nullptr;
    // The earliest created object wins when names repeat, and inactive ones are found too.
    for (auto& e : entities_) {
        if (!e->IsDestroying() && e->Name() == name) {
            entity = e.get();
            break;
        }
    }
    // Misses are kept as null. Once 16 names are held, further names are searched in full each
    // time until the version moves.
    if (found_.size() < kKeptAnswers) found_.push_back({name, entity});
    return entity;
}

// ---------------------------------------------------------------------------------------------- screens

int Runtime::AddScreen(std::string name, ScreenBuilder builder) {
    screens_.push_back(Screen{std::move(name), std::move(builder)});
    // Indices start at 0 and follow the order of adding, so the first screen is 0.
    return static_cast<int>(screens_.size()) - 1;
}

std::string Runtime::ScreenName(int index) const {
    if (index < 0 || index >= ScreenCount()) return {};
    return screens_[static_cast<std::size_t>(index)].name;
}

void Runtime::LoadScreen(int index, Color color, float fadeSeconds) {
    if (index < 0 || index >= ScreenCount()) {
        Log::Error("Screen {} does not exist ({} screens)", index, ScreenCount());
        return;
    }
    // A call during a running fade replaces the target and colour but leaves fadeAmount_ alone, so
    // the cover continues from its present level instead of jumping.
    pendingScreen_ = index;
    fadeColor_ = color;
    fadeSeconds_ = fadeSeconds;
    if (fadeSeconds <= 0.0f) {
        switchNow_ = true;
        fadePhase_ = FadePhase::Out;
        // Outside a frame the switch happens before this call returns; inside one, it waits for
        // that frame's FadeStep so the caller can finish on the old screen.
        if (!inFrame_) FadeStep();
        return;
    }
    fadePhase_ = FadePhase::Out;
}

void Runtime::StartScreen(int index) {
    if (index < 0 || index >= ScreenCount()) {
        Log::Error("Screen {} does not exist ({} screens)", index, ScreenCount());
        return;
    }
    pendingScreen_ = index;
    SwitchScreen();
}

void Runtime::FadeStep() {
    // Real time, so a fade proceeds even when the time scale is 0.
    const float dt = time_.unscaledDeltaTime;
    switch (fadePhase_) {
        case FadePhase::None:
            return;
        case FadePhase::Out:
            if (switchNow_) {
                fadeAmount_ = 0.0f;
            } else {
                // With 0.3 s and frames of 1/60 s each frame adds about 0.056, so the cover is
                // full after about 18 frames. The division is reached only with a positive
                // duration.
                fadeAmount_ = std::min(1.0f, fadeAmount_ + dt / fadeSeconds_);
                if (fadeAmount_ < 1.0f) return;
            }
            SwitchScreen();
            fadePhase_ = switchNow_ ? FadePhase::None : FadePhase::In;
            switchNow_ = false;
            return;
        case FadePhase::In:
            fadeAmount_ = std::max(0.0f, fadeAmount_ - dt / fadeSeconds_);
            if (fadeAmount_ <= 0.0f) fadePhase_ = FadePhase::None;
            return;
    }
}

void Runtime::SwitchScreen() {
    const int target = pendingScreen_;
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnBeforeScreenChange();
    for (auto& e : entities_) {
        // Only roots are tested, because MarkDestroy takes their children along. Everything below
        // a persistent root therefore survives the switch.
        if (!e->parent_ && !e->persistent_) MarkDestroy(*e);
    }
    // Run at once, so the old objects are gone before the builder creates new ones.
    DestroyPass();
    currentScreen_ = target;
    pendingScreen_ = -1;
    auto& builder = screens_[static_cast<std::size_t>(target)].builder;
    if (builder) builder(*this);
    // Listeners run after the builder, when the new components have had OnCreate but not yet
    // OnStart, which comes in a later frame's start pass.
    OnScreenLoaded.Raise(target);
}

// ---------------------------------------------------------------------------------------------- misc

Random& Runtime::Rng(std::string_view purpose) {
    auto it = rngs_.find(purpose);
    if (it == rngs_.end()) {
        // The seed depends on the base and the purpose, not on the order of first use, so adding a
        // new stream leaves the others unchanged. Map entries do not move, so a returned reference
        // survives later insertions.
        it = rngs_.emplace(std::string(purpose), Random(Random::DeriveSeed(rngSeed_, purpose))).first;
    }
    return it->second;
}

void Runtime::SetRng(std::string_view purpose, std::uint64_t seed) {
    // Creates the stream if needed, then overrides its derived seed; a later ReseedAll replaces
    // this seed too.
    Rng(purpose).Seed(seed);
}

std::string Runtime::ModuleTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc, so the buffer needs free; on failure it is null, which
    // free accepts, and the raw type name is used.
    std::free(demangled);
    return name;
}

void Runtime::RefuseModuleReplacement(const std::type_info& type) {
    Log::Error(
        "Runtime: the module {} is already installed and may be in use; a replacement is refused "
        "(install it before anything reaches it)",
        ModuleTypeName(type));
}

void Runtime::ReseedAll(std::uint64_t seed) {
    // Kept for streams created later; the existing ones are reseeded in place, so references to
    // them stay valid.
    rngSeed_ = seed;
    for (auto& [purpose, rng] : rngs_) rng.Seed(Random::DeriveSeed(seed, purpose));
}

void Runtime::NotifyFocus(bool focused) {
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnFocusChanged(focused);
}

}  // namespace engine
