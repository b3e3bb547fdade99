#pragma once
// The five prompts of the guided first mission, two lines each, stored shaped and in visual order
// (they are typed as they are, never shaped again). Line 1 of the first prompt holds a zero-width
// non-joiner inside its second word.
#include <array>
#include <string_view>

namespace game::tutorial {

// to prepare the drone, tap the screen
inline constexpr std::array<std::string_view, 2> kPrepPrompt = {
    "\uFEA9\uFE8E\uFB59\uFEEC\uFB58 \uFBFC\uFEAF\uFE8E\uFEB3\u200C\uFEE9\uFEA9\uFE8E\uFEE3\uFE81 "
    "\uFBFC\uFE8D\uFEAE\uFE91",
    "\uFEE6\uFB90 \uFB8F\uFBFF\uFEE0\uFB90 \uFEEA\uFEA4\uFED4\uFEBB \uFBFC\uFEED\uFEAD"};
// hold your finger on the screen and let go before the booster tank runs empty
inline constexpr std::array<std::string_view, 2> kBoostPrompt = {
    "\uFEED \uFEAD\uFE8D\uFEA9 \uFEEA\uFB95\uFEE7 \uFEEA\uFEA4\uFED4\uFEBB \uFBFC\uFEED\uFEAD \uFEED\uFEAD "
    "\uFE96\uFEB8\uFB95\uFEE7\uFE8D",
    "!\uFEE6\uFB90 \uFEDD\uFEED \uFEAE\uFE98\uFEB3\uFEEE\uFE91 \uFEE5\uFEB0\uFEA8\uFEE3 \uFEE5\uFEAA\uFEB7 "
    "\uFBFD\uFEDF\uFE8E\uFEA7 \uFEAF\uFE8D \uFEDE\uFE92\uFED7"};
// to move left and right, drag your finger sideways
inline constexpr std::array<std::string_view, 2> kSteerXPrompt = {
    "\u060C\uFE96\uFEB3\uFE8D\uFEAD \uFEED \uFB57\uFB7C \uFEEA\uFE91 \uFE96\uFB90\uFEAE\uFEA3 "
    "\uFBFC\uFE8D\uFEAE\uFE91",
    ".\uFEB6\uFB91\uFE91 \uFBFD\uFED8\uFED3\uFE8D \uFE95\uFEAD\uFEEE\uFEBB \uFEEA\uFE91 \uFEED\uFEAD "
    "\uFE96\uFEB8\uFB95\uFEE7\uFE8D"};
// to climb and dive, drag your finger up and down
inline constexpr std::array<std::string_view, 2> kSteerYPrompt = {
    "\u060C\uFEC1\uFEEE\uFED8\uFEB3 \uFEED \uFEE6\uFE98\uFED3\uFEAE\uFB94 \uFE9D\uFEED\uFE8D "
    "\uFBFC\uFE8D\uFEAE\uFE91",
    ".\uFEB6\uFB91\uFE91 \uFEE6\uFBFF\uFBFE\uFE8E\uFB58 \uFEED \uFEFB\uFE8E\uFE91 \uFEEA\uFE91 \uFEED\uFEAD "
    "\uFE96\uFEB8\uFB95\uFEE7\uFE8D"};
// now crash the drone into the targets marked in red
inline constexpr std::array<std::string_view, 2> kFinalTargetPrompt = {
    "\u060C\uFEE9\uFEAA\uFEB7 \uFEBA\uFEA8\uFEB8\uFEE3 \uFEB0\uFEE3\uFEAE\uFED7 \uFB93\uFEE7\uFEAD "
    "\uFE8E\uFE91 \uFEEA\uFB90 \uFBFD\uFED3\uFE8D\uFEAA\uFEEB\uFE8D \uFEEA\uFE91",
    ".\uFEE9\uFEAA\uFE91 \uFE96\uFE91\uFE8E\uFEBB\uFE8D \uFEED\uFEAD \uFEA9\uFE8E\uFB59\uFEEC\uFB58 "
    "\uFEAA\uFBFE\uFE8E\uFE91 \uFEFB\uFE8E\uFEA3"};

}  // namespace game::tutorial
