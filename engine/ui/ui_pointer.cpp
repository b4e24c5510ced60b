/*
 * Lists touch handlers and touch filters on their element's rect while attached; on detach, a rect
 * that is already gone is skipped.
 */
#include "engine/ui/ui_pointer.h"

namespace engine {

void UiPointerHandler::AttachInstance() {
    UiPart::AttachInstance();
    rect_->AddHandler(this);
}

void UiPointerHandler::DetachInstance() {
    if (UiRect* r = rect_.Get()) r->RemoveHandler(this);
}

void UiTouchFilter::AttachInstance() {
    UiPart::AttachInstance();
    rect_->AddFilter(this);
}

void UiTouchFilter::DetachInstance() {
    if (UiRect* r = rect_.Get()) r->RemoveFilter(this);
}

}  // namespace engine
