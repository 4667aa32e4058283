/*
 * Feeds the parade to QML: walkers are built when the step appears, handed over as a list, then
 * placed by index and clock time.
 */
#include "app/onboarding/welcome_step.hpp"

#include <QVariant>

namespace pelto::onboarding {

WelcomeStep::WelcomeStep(const std::vector<Pack>& packs, std::function<void()> next, const Clock& clock,
                         QObject* parent)
    : StepState(parent), packs_(packs), next_(std::move(next)), clock_(clock) {}

QVariantList WelcomeStep::walkerList() const {
    QVariantList list;
    for (const Parade::Walker& walker : walkers_) {
        list.push_back(QVariantMap{{"animation", QVariant::fromValue(walker.animation)},
                                   {"scale", walker.scale},
                                   {"isSmooth", walker.isSmooth}});
    }
    return list;
}

// The index is the walker's place in walkerList(), whose length sets the spacing. Reduced motion
// keeps the walkers spaced but still.
double WelcomeStep::walkerX(double seconds, int index, double width, bool reducesMotion) const {
    return Parade::walkerX(Parade::walked(seconds, reducesMotion), index, static_cast<int>(walkers_.size()), width);
}

bool WelcomeStep::pressReturn() {
    next_();
    return true;
}

void WelcomeStep::appeared() {
    // Until this runs the list is empty.
    walkers_ = Parade::makeWalkers(packs_);
    emit walkersChanged();
}

}  // namespace pelto::onboarding
