#pragma once
// What a program includes to use the engine.
#include "foundation/Types.hpp"
#include "foundation/String.hpp"
#include "foundation/Array.hpp"
#include "foundation/Error.hpp"
#include "runtime/LogLevel.hpp"
#include "runtime/Logger.hpp"
#include "runtime/System.hpp"
#include "runtime/UserAction.hpp"
#include "window/Key.hpp"
#include "window/Monitor.hpp"
#include "window/Window.hpp"
