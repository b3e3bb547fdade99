#pragma once
// The save files go through the engine's file writer: on its thread, in the order they were
// handed over together with the preferences.
#include "engine/platform/FileWriter.h"

namespace game {

using SaveWriter = engine::FileWriter;

}  // namespace game
