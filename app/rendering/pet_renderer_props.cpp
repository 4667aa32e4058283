#include "app/rendering/pet_renderer.hpp"

// The pictures around the pet: the prop, the box, the extra props, the trash
// bin, the carried prop and the badge. They come with the prop pictures; until
// then a pose draws the pet alone.

namespace pelto {

double PetRenderer::cushionLift(const std::optional<Prop>&, const Rect&) const { return 0; }

void PetRenderer::showProp(const std::optional<Prop>&) {}

void PetRenderer::maskSpriteInBox(PetState, const std::optional<Prop>&, const Rect&) {}

void PetRenderer::showExtraProps(const std::vector<Prop>&) {}

void PetRenderer::showBin(std::optional<Point>) {}

void PetRenderer::carryProp(PetState, const std::optional<Prop>&) {}

void PetRenderer::placeCarriedProp() {}

void PetRenderer::showBadge(std::optional<Badge>, bool, const Rect&) {}

}  // namespace pelto
