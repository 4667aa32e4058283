#include "core/engine/behavior_config.hpp"

namespace pelto {

void BehaviorConfig::disableRandomActions() {
    for (double* weight : {&walkWeight, &sitWeight, &groomWeight, &idleWeight, &climbWeight, &peekWeight,
                           &zoomWeight, &rummageWeight, &huntWeight, &toyWeight, &napWeight, &spookWeight,
                           &knockWeight, &wallWeight}) {
        *weight = 0;
    }
}

}  // namespace pelto
