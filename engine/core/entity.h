// Entity: a screen object with a name, a 2D transform in a parent hierarchy, an active flag, a layer,
// a tag and components.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Runtime;

namespace detail {
// One address per component type, the key of an entity's kept look-ups.
template <class T>
inline constexpr char kLookupKey = 0;
}  // namespace detail

class Entity : public Object {
public:
    Entity(Runtime& runtime, std::string name);
    ~Entity() override;

    Runtime& GetRuntime() const { return runtime_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // --- Activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- Hierarchy
    Entity* Parent() const { return parent_; }
    const std::vector<Entity*>& Children() const { return children_; }
    // Keeps the world placement by default; false keeps the local values instead.
    void SetParent(Entity* parent, bool keepWorld = true);
    // Depth-first search of the descendants by name, inactive ones included.
    Entity* FindChild(const std::string& name) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    // --- Transform (2D: rotation is degrees about the screen normal, counter-clockwise)
    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        MarkTransformDirty();
    }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        MarkTransformDirty();
    }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        MarkTransformDirty();
    }
    void SetLocalScale(float s) { SetLocalScale(glm::vec3{s, s, s}); }

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(glm::vec3 world, float worldDegrees);
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec2 Right() const;  // world direction of the local x axis
    glm::vec2 Up() const;     // world direction of the local y axis

    // --- Components
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<A>(args)...);
        T* raw = component.get();
        Component& base = *raw;
        base.hasUpdate_ = detail::OverridesUpdate<T>();
        base.hasLateUpdate_ = detail::OverridesLateUpdate<T>();
        base.hasFixedUpdate_ = detail::OverridesFixedUpdate<T>();
        Attach(std::move(component));
        return raw;
    }
    // The answer is kept per type until a component comes, goes or is marked for destruction: the
    // frame passes, physics and the views ask the same few objects for the same types every frame.
    template <class T>
    T* GetComponent() const {
        const void* key = &detail::kLookupKey<std::remove_cv_t<T>>;
        for (const Lookup& l : lookups_) {
            if (l.key == key && l.version == lookupVersion_) return static_cast<T*>(l.found);
        }
        T* found = FindComponent<T>();
        Lookup& slot = lookups_[nextLookup_];
        nextLookup_ = (nextLookup_ + 1) % kLookups;
        slot = {key, const_cast<std::remove_cv_t<T>*>(found), lookupVersion_};
        return found;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_) {
            if (c->IsDestroying()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_) {
            if (auto* t = GetComponent<T>()) return t;
        }
        for (Entity* child : children_) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Entity* e = this; e; e = e->parent_) {
            if (auto* t = e->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
    // Moves on whenever a component is added or removed, so that what is read off the list can be kept.
    std::uint32_t ComponentsVersion() const { return componentsVersion_; }

    // Deferred to the end of the frame; destroys the children too.
    void Destroy();
    // Survives screen changes (roots only; a child goes with its root).
    void KeepAcrossScreens();
    bool KeptAcrossScreens() const { return persistent_; }

private:
    friend class Runtime;
    friend class Component;

    template <class T>
    T* FindComponent() const {
        for (auto& c : components_) {
            if (c->IsDestroying()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    // Whenever what GetComponent would find may have changed.
    void ComponentsChanged() { ++lookupVersion_; }
    struct Lookup {
        const void* key = nullptr;
        void* found = nullptr;
        std::uint32_t version = 0;
    };
    static constexpr std::size_t kLookups = 4;

    void Attach(std::shared_ptr<Component> component);
    // The world transform is kept from the last time it was read until this entity or one above it
    // moves: a walker several levels deep is read many times a frame by physics, aim and views alike.
    // Dirty marks run down the subtree and stop at entities already dirty, so a clean entity's
    // ancestors are all clean.
    void MarkTransformDirty() {
        if (!worldDirty_) MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    const Entity& World() const {
        if (worldDirty_) RefreshWorld();
        return *this;
    }
    void RefreshWorld() const;
    void RefreshActive(bool parentActive);
    void DeliverEnable(bool enable);

    Runtime& runtime_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    std::vector<std::shared_ptr<Component>> components_;
    std::uint32_t componentsVersion_ = 0;
    // Starts above every slot's version, so that an empty slot never answers.
    std::uint32_t lookupVersion_ = 1;
    mutable std::array<Lookup, kLookups> lookups_{};
    mutable std::size_t nextLookup_ = 0;
    glm::vec3 localPosition_{0.0f};
    float localRotation_ = 0.0f;
    glm::vec3 localScale_{1.0f};
    // The world transform as last worked out, and the turn's cosine and sine, valid unless worldDirty_.
    mutable bool worldDirty_ = true;
    mutable glm::vec3 worldPosition_{0.0f};
    mutable float worldRotation_ = 0.0f;
    mutable glm::vec3 worldScale_{1.0f};
    mutable float worldCos_ = 1.0f;
    mutable float worldSin_ = 0.0f;
};

}  // namespace engine
