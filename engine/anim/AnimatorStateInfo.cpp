/*
 * Answers name and tag queries by hashing the text with AnimatorController::Hash and comparing it
 * with the snapshot's stored hashes.
 */
#include "engine/anim/AnimatorStateInfo.h"

#include "engine/assets/AnimatorController.h"

namespace Engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = AnimatorController::Hash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return AnimatorController::Hash(tag) == tagHash;
}

} // namespace Engine
