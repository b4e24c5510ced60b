// Singleton<T>: base of a component of which a screen holds one, reached through T::Instance().
#pragma once

#include "engine/core/component.h"

namespace game {

// The instance is the last one created and reads as empty once that very component is destroyed, so
// after a screen change nobody reaches a component of the old screen through it.
template <class T>
class Singleton : public engine::SingleInstance<T> {};

}  // namespace game
