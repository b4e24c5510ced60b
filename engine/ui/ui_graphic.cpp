/*
 * Lists a graphic on its element's rect from attach until detach.
 */
#include "engine/ui/ui_graphic.h"

namespace engine {

void UiGraphic::AttachInstance() {
    UiPart::AttachInstance();
    rect_->AddGraphic(this);
}

void UiGraphic::DetachInstance() {
    if (UiRect* r = rect_.Get()) r->RemoveGraphic(this);
}

}  // namespace engine
