/*
 * Runs the canvases for each frame: it arranges layout groups, steps scroll views, refreshes the
 * looks of selectables and draws the trees. Drawing enters through a callback registered with the
 * render system, and touches enter through a router that passes them to the event system.
 * Canvases, scroll views and selectables are held as plain pointers in registries, so each must be
 * removed before it is destroyed. Arranging, stepping and drawing are separate passes over those
 * registries, and the layouts are settled before scroll views step.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout_group.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_selectable.h"

#include <algorithm>

namespace engine {

// Both callbacks capture this, so the object must stay at one address until the destructor unhooks
// them.
UiSystem::UiSystem(Runtime& runtime)
    : runtime_(runtime), events_(std::make_unique<UiEventSystem>(runtime, *this)) {
    // Both are made before this module is installed, so they outlive it at shutdown.
    layerId_ = runtime.Get<RenderSystem>().AddScreenLayer(kLayerOrder, [this](Renderer& r) { Draw(r); });
    runtime.Get<Input>().SetRouter([this](const PointerEvent& e) { return events_->Route(e); });
    scratch_.outline.reserve(64);
    scratch_.polygon.reserve(64);
    scratch_.vertices.reserve(64);
    // A fan over 64 points has 62 triangles and so 186 indices, which fits in 192. These are
    // starting capacities, not limits.
    scratch_.indices.reserve(192);
}

UiSystem::~UiSystem() {
    // Either system may be absent here, hence Find rather than Get. A callback left behind would
    // call into a destroyed object.
    if (auto* render = runtime_.Find<RenderSystem>()) render->RemoveScreenLayer(layerId_);
    if (auto* input = runtime_.Find<Input>()) input->ClearRouter();
}

RectF UiSystem::Viewport() const {
    if (auto* render = runtime_.Find<RenderSystem>()) return render->Viewport();
    return CanvasMapping{}.viewport;
}

// ---------------------------------------------------------------------------------------------- registries

void UiSystem::AddCanvas(Canvas* canvas) {
    canvases_.push_back(canvas);
    SortCanvases();
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

void UiSystem::SortCanvases() {
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        // Lower orders come first and are drawn first, so higher ones end up on top. std::sort is
        // not stable; the serial settles ties between equal orders.
        if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
        return a->Serial() < b->Serial();
    });
}

bool UiSystem::IsRootCanvas(const Canvas& canvas) {
    // The search starts at the parent, so a canvas does not count itself. A nested canvas is
    // reached while its root's tree is walked, and treating it as a root as well would arrange and
    // draw it twice.
    for (const Entity* e = canvas.GetEntity().Parent(); e; e = e->Parent()) {
        if (const UiRect* r = e->GetComponent<UiRect>(); r && r->CanvasHere()) return false;
    }
    return true;
}

void UiSystem::RemoveScrollView(UiScrollView* view) {
    std::erase(scrollViews_, view);
}

void UiSystem::RemoveSelectable(UiSelectable* s) {
    std::erase(selectables_, s);
}

// ---------------------------------------------------------------------------------------------- frame

namespace {

void ArrangePostOrder(const Entity& e) {
    // An inactive or dying entity ends the walk for its whole subtree, not just for itself.
    if (!e.ActiveInHierarchy() || e.IsDestroying()) return;
    for (const Entity* child : e.Children()) ArrangePostOrder(*child);
    // Groups are found through the rect. An entity without one arranges nothing, but its children
    // are still visited.
    const UiRect* r = e.GetComponent<UiRect>();
    if (UiLayoutGroup* g = r ? r->LayoutGroup() : nullptr; g && g->IsActiveAndEnabled()) g->Arrange();
}

void ArrangePreOrder(const Entity& e) {
    if (!e.ActiveInHierarchy() || e.IsDestroying()) return;
    const UiRect* r = e.GetComponent<UiRect>();
    if (UiLayoutGroup* g = r ? r->LayoutGroup() : nullptr; g && g->IsActiveAndEnabled()) g->Arrange();
    for (const Entity* child : e.Children()) ArrangePreOrder(*child);
}

}  // namespace

void UiSystem::RebuildLayouts() {
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        const Canvas* c = canvases_[i];
        if (!IsRootCanvas(*c)) continue;
        ArrangePostOrder(c->GetEntity());
        ArrangePreOrder(c->GetEntity());
    }
}

void UiSystem::PrepareForInput() {
    const std::uint64_t frame = runtime_.GetTime().frameCount;
    // preparedFrame_ starts at the largest 64-bit value, so frame 0 does not look already
    // prepared. Later calls within the same frame return here.
    if (frame == preparedFrame_) return;
    preparedFrame_ = frame;
    RebuildLayouts();
}

void UiSystem::OnAfterLateUpdate() {
    // Calls RebuildLayouts directly, not PrepareForInput, because the updates since the first
    // touch may have changed sizes or children.
    RebuildLayouts();
    const float dt = runtime_.UnscaledDeltaTime();
    for (std::size_t i = 0; i < scrollViews_.size(); ++i) {
        if (scrollViews_[i]->IsActiveAndEnabled()) scrollViews_[i]->Step(dt);
    }
    for (std::size_t i = 0; i < selectables_.size(); ++i) {
        if (selectables_[i]->IsActiveAndEnabled()) selectables_[i]->RefreshLook();
    }
}

// ---------------------------------------------------------------------------------------------- drawing

void UiSystem::Draw(Renderer& renderer) {
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        const Canvas* c = canvases_[i];
        if (!c->IsActiveAndEnabled() || !IsRootCanvas(*c)) continue;
        const CanvasMapping mapping = c->Mapping();
        DrawNode(c->GetEntity(), mapping.RootLayout(), 1.0f, true, renderer, mapping);
    }
}

// Draws an entity's own graphics and then its children, so children appear on top. Layout and
// alpha are passed down by value or constant reference, so what one child changes does not reach
// its siblings.
void UiSystem::DrawNode(const Entity& e, const UiLayout& parent, float alpha, bool isRoot, Renderer& renderer,
                        const CanvasMapping& mapping) {
    if (!e.ActiveInHierarchy() || e.IsDestroying()) return;
    const UiRect* rect = e.GetComponent<UiRect>();
    // An entity without a rect hands its parent's layout on unchanged, so it can sit between two
    // rects without disturbing them.
    UiLayout layout = parent;
    if (isRoot) {
        // The root takes its layout from the canvas mapping; its own rect is not resolved against
        // a parent.
        layout = mapping.RootLayout();
    } else if (rect) {
        layout = rect->Resolve(parent, true);
    }
    bool clipped = false;
    if (rect) {
        if (const UiGroup* g = rect->Group(); g && g->IsActiveAndEnabled()) {
            // A group at 0.5 inside one at 0.8 draws at 0.4, or at 0.5 when it ignores parent
            // groups.
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        }
        if (const UiClip* c = rect->Clip(); c && c->IsActiveAndEnabled()) {
            // Pushed before the entity's own graphics, so the clip covers them as well as the
            // children. The flag keeps the pop matched to this push, and the pop must wait until
            // the last child is drawn.
            renderer.PushClip(mapping.ToScreen(layout.CanvasRect()));
            clipped = true;
        }
        const UiDrawContext context{renderer, mapping, alpha, scratch_};
        for (std::size_t i = 0; i < rect->Graphics().size(); ++i) {
            UiGraphic* g = rect->Graphics()[i];
            if (g->IsActiveAndEnabled()) g->Draw(context, layout);
        }
    }
    for (const Entity* child : e.Children()) DrawNode(*child, layout, alpha, false, renderer, mapping);
    if (clipped) renderer.PopClip();
}

}  // namespace engine
