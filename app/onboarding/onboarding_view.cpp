/*
 * Runs the onboarding flow. Each step gets callbacks that lead back into go(), which ends the
 * outgoing state, builds the next one and has the view read step and backdrop again. A choice made
 * here passes through chooseCharacter, which notes the ID so that characterChanged can tell it
 * from a choice made elsewhere. The backdrop is not stored but worked out at each read from the
 * step, the model and the picker photo.
 */
#include "app/onboarding/onboarding_view.hpp"

#include <algorithm>

#include "app/onboarding/choose_step.hpp"
#include "app/onboarding/meet_step.hpp"
#include "app/onboarding/welcome_step.hpp"

namespace pelto::onboarding {

namespace {

std::optional<std::string> choiceID(const std::optional<OnboardingModel::Character>& character) {
    if (!character) return std::nullopt;
    return character->pack.id() + "/" + character->variant;
}

}  // namespace

// The window size is worked out once from the packs, so a later packsChanged refreshes the
// backdrop but not the size.
OnboardingView::OnboardingView(OnboardingModel& model, std::function<void()> close, Step step, const Clock& clock,
                               QObject* parent)
    : QObject(parent),
      model_(model),
      close_(std::move(close)),
      clock_(clock),
      size_(choice::choiceWindowSize(model.packs())),
      step_(step) {
    current_ = makeStep(step_);
    connect(&model_, &OnboardingModel::characterChanged, this, &OnboardingView::characterChanged);
    connect(&model_, &OnboardingModel::packsChanged, this, &OnboardingView::backdropChanged);
}

// Step states are children, deleted by the QObject base after this class's own members are gone,
// so a step's destructor must not use its callbacks.
OnboardingView::~OnboardingView() = default;

QString OnboardingView::stepName() const { return QString::fromUtf8(toString(step_).data(), toString(step_).size()); }

// Often called from inside the outgoing state's own callback, so that state must not be deleted
// here.
void OnboardingView::go(Step to) {
    if (current_) current_->leave();
    step_ = to;
    // The outgoing state stays for its view's way out, until released.
    current_ = makeStep(to);
    // Sent only once step_ and current_ agree, as stepChanged makes QML read both.
    emit stepChanged();
    emit backdropChanged();
}

StepState* OnboardingView::makeStep(Step step) {
    switch (step) {
        case Step::welcome:
            return new WelcomeStep(model_.packs(), [this] { go(Step::choose); }, clock_, this);
        case Step::choose: {
            ChooseStep::Actions actions{
                [this] { go(Step::welcome); },
                [this] { go(Step::meet); },
                [this](std::optional<Path> photo) { setPickerPhoto(std::move(photo)); },
                [this](const OnboardingModel::Character& character, OnboardingModel::Chosen chosen) {
                    chooseCharacter(character, std::move(chosen));
                }};
            return new ChooseStep(model_, std::move(actions), choiceID(model_.character()), clock_, this);
        }
        case Step::meet:
            return new MeetStep(model_, [this] { go(Step::choose); }, [this] { close(); }, this);
    }
    // Reached only by a value outside the enumerators; current_ is then null, which its users here
    // check for.
    return nullptr;
}

void OnboardingView::chooseCharacter(const OnboardingModel::Character& character, OnboardingModel::Chosen chosen) {
    // Noted before the model is told: were the signal to come during the call, characterChanged
    // would take our own choice for a foreign one and close the window.
    askedFor_ = choiceID(character);
    model_.chooseCharacter(character, std::move(chosen));
}

void OnboardingView::characterChanged() {
    const auto now = choiceID(model_.character());
    // With askedFor_ "a/x", a change to "a/y" closes the window and "a/x" only refreshes the
    // backdrop. Before anything was asked for, any character counts as foreign; losing the
    // character does not close.
    if (now && now != askedFor_) {
        // Chosen elsewhere: there is nothing left to welcome the user to.
        close_();
        return;
    }
    emit backdropChanged();
}

std::optional<OnboardingView::Path> OnboardingView::firstCatPhoto() const {
    const auto& packs = model_.packs();
    const auto cat = std::find_if(packs.begin(), packs.end(),
                                  [](const Pack& pack) { return pack.manifest().species == Species::cat; });
    // Only the first cat pack is asked, even when a later one has a photo.
    if (cat == packs.end()) return std::nullopt;
    return cat->photoPath();
}

std::optional<OnboardingView::Path> OnboardingView::backdropURL() const {
    switch (step_) {
        case Step::welcome:
            if (auto welcome = model_.welcomeImage()) return welcome;
            return firstCatPhoto();
        case Step::choose:
            if (pickerPhoto_) return pickerPhoto_;
            return firstCatPhoto();
        case Step::meet:
            if (const auto& character = model_.character()) return character->pack.photoPath();
            return std::nullopt;
    }
    return std::nullopt;
}

QString OnboardingView::backdropPath() const {
    const auto url = backdropURL();
    return url ? QString::fromStdString(url->string()) : QString();
}

void OnboardingView::setPickerPhoto(std::optional<Path> photo) {
    // The same photo again sends no signal, so the backdrop is not read anew for nothing.
    if (photo == pickerPhoto_) return;
    pickerPhoto_ = std::move(photo);
    emit backdropChanged();
}

bool OnboardingView::pressReturn() { return current_ && current_->pressReturn(); }

bool OnboardingView::pressEscape() { return current_ && current_->pressEscape(); }

void OnboardingView::release(StepState* state) {
    // Ignores null, the state still current and states this view did not make. Deletion waits for
    // the event loop, since the caller may still be using the state.
    if (state && state != current_ && state->parent() == this) state->deleteLater();
}

}  // namespace pelto::onboarding
