#pragma once
// UpdatableSingletonComponent<T>: a manager that is both a singleton and
// updatable; see SingletonComponent.h, where it is defined.
#include "game/frame/SingletonComponent.h"
