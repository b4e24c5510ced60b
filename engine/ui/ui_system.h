// UiSystem: the runtime module behind the canvases: draws them (render layer 100, hierarchy order,
// active subtrees only), rebuilds layout groups, steps scroll views and control looks each frame, and
// owns the event system that Input hands touches to.
#pragma once

#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_graphic.h"

#include <memory>
#include <vector>

namespace engine {

class Canvas;
class UiScrollView;
class UiSelectable;

class UiSystem : public Module {
public:
    static constexpr int kLayerOrder = 100;

    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;

    Runtime& GetRuntime() const { return runtime_; }
    UiEventSystem& Events() { return *events_; }
    const UiEventSystem& Events() const { return *events_; }

    // The render system's game area, in output pixels.
    RectF Viewport() const;

    // The canvas layer: every active root canvas by sort order, each tree depth-first.
    void Draw(Renderer& renderer);
    // Places the children of every active layout group now (inner groups first, then again outer
    // first, so sizes found below reach the groups above and placements reach the ones below).
    void RebuildLayouts();
    // Layouts are rebuilt once per frame before the first touch is hit-tested.
    void PrepareForInput();

    void OnAfterLateUpdate() override;

    // --- Registries, kept by the parts themselves.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void SortCanvases();
    const std::vector<Canvas*>& Canvases() const { return canvases_; }
    static bool IsRootCanvas(const Canvas& canvas);
    void AddScrollView(UiScrollView* view) { scrollViews_.push_back(view); }
    void RemoveScrollView(UiScrollView* view);
    void AddSelectable(UiSelectable* s) { selectables_.push_back(s); }
    void RemoveSelectable(UiSelectable* s);
    int NextCanvasSerial() { return ++lastCanvasSerial_; }

private:
    void DrawNode(const Entity& e, const UiLayout& parent, float alpha, bool isRoot, Renderer& renderer,
                  const CanvasMapping& mapping);

    Runtime& runtime_;
    std::unique_ptr<UiEventSystem> events_;
    std::vector<Canvas*> canvases_;
    std::vector<UiScrollView*> scrollViews_;
    std::vector<UiSelectable*> selectables_;
    UiScratch scratch_;
    int layerId_ = 0;
    int lastCanvasSerial_ = 0;
    std::uint64_t preparedFrame_ = ~std::uint64_t{0};
};

}  // namespace engine
