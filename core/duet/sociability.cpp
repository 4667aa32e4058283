/*
 * Overlays a pack's optional social traits on the member defaults, which stay untouched when the
 * whole block or a single value is absent.
 */
#include "core/duet/sociability.hpp"

namespace pelto {

Sociability::Sociability(const std::optional<Manifest::Personality::Social>& social) {
    if (!social) return;
    initiative = social->initiative.value_or(initiative);
    playful = social->playful.value_or(playful);
    clingy = social->clingy.value_or(clingy);
    if (social->whenPounced) {
        whenPounced = parseEnum<Temper>(*social->whenPounced).value_or(Temper::chase);
    }
}

}  // namespace pelto
