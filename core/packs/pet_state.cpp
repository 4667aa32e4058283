/*
 * Maps each pet state to the one shown in its place, one step per call, so a caller follows a
 * chain by passing each result back in. The links form no cycle, and each chain ends at idle or
 * walk, which return nullopt.
 */
#include "core/packs/pet_state.hpp"

namespace pelto {

std::optional<PetState> fallback(PetState state) {
    using S = PetState;
    // With no default case, a compiler that warns about unhandled enumerators can point out a
    // newly added state that has no entry here.
    switch (state) {
        case S::idle:
        case S::walk: return std::nullopt;
        case S::sit: return S::idle;
        case S::sleep: return S::sit;
        case S::react: return S::idle;
        case S::run: return S::walk;
        case S::lie: return S::sleep;
        case S::groom: return S::sit;
        case S::stretch: return S::idle;
        case S::eat: return S::react;
        case S::carry: return S::run;
        case S::trick: return S::stretch;
        case S::jump: return S::run;
        case S::fall: return S::jump;
        case S::stalk: return S::walk;
        case S::held: return S::react;
        case S::petted: return S::lie;
        case S::swat: return S::sit;
        case S::paw: return S::swat;
        case S::pat: return S::swat;
        case S::climb: return S::jump;
        case S::knead: return S::idle;
        case S::wiggle: return S::stalk;
        // The longest chain starts here: bellyUp, petted, lie, sleep, sit, idle.
        case S::bellyUp: return S::petted;
        case S::yawn: return S::sit;
        case S::rub: return S::idle;
        case S::perch: return S::sit;
        case S::peek: return S::sit;
        case S::startle: return S::react;
        case S::sniff: return S::idle;
        case S::standwash: return S::idle;
        case S::lick: return S::sit;
        case S::lean: return S::sit;
        case S::kiss: return S::sit;
        case S::cuddle: return S::sleep;
    }
    return std::nullopt;
}

}  // namespace pelto
