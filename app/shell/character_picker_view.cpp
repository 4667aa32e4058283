/*
 * Shows the catalogue's characters in a list and makes the picked one the main pet or its friend.
 * The model's signals lead to refresh, which rebuilds choices_ and the list together, so a row
 * number is also an index into choices_. confirm hands an installed pack straight to choose, while
 * a preview is installed first and its completion calls choose with the resulting pack. choose
 * closes the window on success and otherwise leaves it open with a notice. While ticket_ is set an
 * install is under way, and no second one can start.
 */
#include "app/shell/character_picker_view.hpp"

#include <memory>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/shell/app_model.hpp"

namespace pelto::shell {

QLabel* headingLabel(const QString& text, double scale, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    // The scale multiplies the label's inherited size, so 1.4 turns a 10 point font into 14
    // points.
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    return label;
}

std::vector<CharacterChoice> characterChoices(const std::vector<Pack>& packs, std::optional<Species> species) {
    std::vector<CharacterChoice> choices;
    for (std::size_t index = 0; index < packs.size(); ++index) {
        const Manifest& manifest = packs[index].manifest();
        if (species && manifest.species != *species) continue;
        for (const auto& variant : manifest.variants) {
            std::string title = variant.name + " \u2014 " + manifest.name;
            if (packs[index].isPreview()) title += " (Download)";
            // The index counts the whole catalogue even when a species filter skips packs. If the
            // first of two packs is filtered out, the choices of the second still carry index 1.
            choices.push_back({index, variant.id, std::move(title)});
        }
    }
    return choices;
}

// The result is a position in choices, not in packs, and packs must be the vector the choices were
// built from, as each packIndex is looked up there unchecked.
std::optional<std::size_t> findChoice(const std::vector<CharacterChoice>& choices, const std::vector<Pack>& packs,
                                      const std::string& packID, const std::optional<std::string>& variant) {
    for (std::size_t index = 0; index < choices.size(); ++index) {
        const auto& choice = choices[index];
        if (packs[choice.packIndex].manifest().id != packID) continue;
        if (!variant || choice.variant == *variant) return index;
    }
    return std::nullopt;
}

CharacterPickerView::CharacterPickerView(AppModel& model, std::optional<std::string> initialPhoto,
                                         std::function<void()> close, QWidget* parent)
    : QWidget(parent), model_(model), initialPhoto_(std::move(initialPhoto)), close_(std::move(close)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 8, 24, 24);
    layout->addWidget(headingLabel(tr("Choose a Character"), 1.4, this));

    slots_ = new QTabBar(this);
    slots_->setObjectName(QStringLiteral("slots"));
    slots_->addTab(tr("First Cat"));
    slots_->addTab(tr("Friend"));
    slots_->setDrawBase(false);
    // Index 1 is the friend because its tab is added second; refresh relies on the same order when
    // it sets the current tab.
    connect(slots_, &QTabBar::currentChanged, this,
            [this](int index) { setSlot(index == 1 ? Slot::friend_ : Slot::first); });
    layout->addWidget(slots_);
    slotHint_ = new QLabel(this);
    slotHint_->setObjectName(QStringLiteral("slotHint"));
    layout->addWidget(slotHint_);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("choices"));
    list_->setMinimumSize(360, 240);
    connect(list_, &QListWidget::currentRowChanged, this, &CharacterPickerView::updateButtons);
    // Activating a row, as with a double click, takes the same path as the button, so confirm has
    // to repeat the button's checks.
    connect(list_, &QListWidget::itemActivated, this, &CharacterPickerView::confirm);
    layout->addWidget(list_);

    progress_ = new QProgressBar(this);
    // Thousandths, matching the factor that confirm applies to the download's fraction.
    progress_->setRange(0, 1000);
    progress_->setVisible(false);
    layout->addWidget(progress_);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("notice"));
    // The notice can include an exception's message, which plain text shows literally instead of
    // reading it as markup.
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->setVisible(false);
    layout->addWidget(notice_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    removeButton_ = new QPushButton(tr("Remove Friend"), this);
    removeButton_->setObjectName(QStringLiteral("removeFriend"));
    connect(removeButton_, &QPushButton::clicked, this, &CharacterPickerView::removeFriend);
    buttons->addWidget(removeButton_);
    chooseButton_ = new QPushButton(this);
    chooseButton_->setObjectName(QStringLiteral("confirm"));
    chooseButton_->setDefault(true);
    connect(chooseButton_, &QPushButton::clicked, this, &CharacterPickerView::confirm);
    buttons->addWidget(chooseButton_);
    layout->addLayout(buttons);

    // The list follows the catalogue (a finished download drops its
    // "(Download)"), and the slots follow the pets.
    for (const auto signal :
         {&AppModel::packsChanged, &AppModel::characterChanged, &AppModel::companionChanged, &AppModel::hasPetChanged}) {
        // The loop needs all four signals to share one signature. With this view as the receiver,
        // Qt drops the connections when the view is destroyed, though the model lives on.
        connect(&model_, signal, this, &CharacterPickerView::refresh);
    }
    // Comes last because refresh touches the tabs, the hint, the list and both buttons, which must
    // all exist by then.
    refresh();
}

CharacterPickerView::~CharacterPickerView() {
    // The install's completion captures this view, so an install still under way is cancelled as
    // the view goes.
    if (ticket_) model_.cancelInstall(*ticket_);
}

void CharacterPickerView::embedInOnboarding() {
    embedded_ = true;
    // Counts as having appeared already, so showEvent skips confirmPreselection. This works only
    // when the call comes before the first show.
    appeared_ = true;
    layout()->setContentsMargins(0, 0, 0, 0);
    refresh();
}

bool CharacterPickerView::offersFriend() const { return !embedded_ && model_.hasPet() && model_.canHaveFriend(); }

void CharacterPickerView::setSlot(Slot slot) {
    if (slot == Slot::friend_ && !offersFriend()) slot = Slot::first;
    // Compared after the fallback above, so asking for a friend that is not offered changes
    // nothing when the first slot is already shown.
    if (slot == slot_) return;
    slot_ = slot;
    notice_->setVisible(false);
    refresh();
}

void CharacterPickerView::refresh() {
    // Read before fillList, which replaces choices_ and clears the list that the key is taken
    // from.
    std::optional<Key> keep = selectedKey();
    if (slot_ == Slot::friend_ && !offersFriend()) {
        slot_ = Slot::first;
        // The friend's slot has just vanished, so its selection is not carried over and fillList
        // prefers the current main character instead.
        keep.reset();
    }
    const bool offers = offersFriend();
    slots_->setVisible(offers);
    slotHint_->setVisible(offers);
    {
        // slot_ leads and the tabs follow here; with signals blocked, the change does not come
        // back through setSlot.
        const QSignalBlocker quiet(slots_);
        slots_->setCurrentIndex(slot_ == Slot::friend_ ? 1 : 0);
    }
    slotHint_->setText(slot_ == Slot::friend_ ? tr("A second cat that plays and naps with the first.")
                                              : tr("The cat that lives on your desktop."));
    fillList(keep);
    // Needed explicitly, because fillList blocks the list's signals and currentRowChanged
    // therefore never reaches updateButtons.
    updateButtons();
}

// Names the selection by pack and variant instead of by row, since rows shift when the list is
// rebuilt with other packs or for another slot.
std::optional<CharacterPickerView::Key> CharacterPickerView::selectedKey() const {
    const int row = list_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= choices_.size()) return std::nullopt;
    const CharacterChoice& choice = choices_[static_cast<std::size_t>(row)];
    return Key{model_.packs()[choice.packIndex].id(), choice.variant};
}

void CharacterPickerView::fillList(const std::optional<Key>& keep) {
    const bool friendSlot = slot_ == Slot::friend_;
    const auto& packs = model_.packs();
    // A friend is a cat, and never of the first cat's own pack.
    choices_ = characterChoices(packs, friendSlot ? std::optional(Species::cat) : std::nullopt);
    const std::string mainPack = friendSlot && model_.character() ? model_.character()->pack.id() : std::string();

    const auto& current = friendSlot ? model_.companion() : model_.character();
    std::vector<Key> wanted;
    // Order is priority: the selection to keep comes first, then the character now in use in this
    // slot.
    if (keep) wanted.push_back(*keep);
    if (current) wanted.push_back({current->pack.id(), current->variant});

    // Holds to the end of the function, so clearing and refilling the list does not call
    // updateButtons on a half-built state.
    const QSignalBlocker quiet(list_);
    list_->clear();
    int firstEnabled = -1;
    std::vector<int> rowsOfWanted(wanted.size(), -1);
    for (std::size_t index = 0; index < choices_.size(); ++index) {
        const CharacterChoice& choice = choices_[index];
        const std::string& pack = packs[choice.packIndex].id();
        // Passing the list as parent appends the item and gives the list ownership. Every choice
        // gets an item, even a disabled one, which keeps rows and choices_ aligned.
        auto* item = new QListWidgetItem(QString::fromStdString(choice.title), list_);
        const int row = static_cast<int>(index);
        if (!mainPack.empty() && pack == mainPack) {
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            item->setToolTip(tr("Already your first cat"));
            // Skips the bookkeeping below, so a disabled row can become neither the default nor a
            // wanted row.
            continue;
        }
        if (firstEnabled < 0) firstEnabled = row;
        for (std::size_t w = 0; w < wanted.size(); ++w) {
            if (rowsOfWanted[w] < 0 && wanted[w].pack == pack && wanted[w].variant == choice.variant) {
                rowsOfWanted[w] = row;
            }
        }
    }
    // The first wanted row that was found wins, else the first enabled one. With rows {-1, 4} and
    // firstEnabled 0, row 4 is selected; with {-1, -1} it is row 0. If no row is enabled, -1
    // leaves nothing selected.
    int row = firstEnabled;
    for (const int found : rowsOfWanted) {
        if (found >= 0) {
            row = found;
            break;
        }
    }
    list_->setCurrentRow(row);
}

void CharacterPickerView::updateButtons() {
    const bool friendSlot = slot_ == Slot::friend_;
    if (!friendSlot) {
        chooseButton_->setText(tr("Use"));
    } else {
        chooseButton_->setText(model_.companion() ? tr("Change Friend") : tr("Add Friend"));
    }
    removeButton_->setVisible(friendSlot && model_.companion());
    const QListWidgetItem* item = list_->currentItem();
    // isBusy depends on ticket_, so this has to be called again whenever ticket_ is set or reset.
    chooseButton_->setEnabled(!isBusy() && item && (item->flags() & Qt::ItemIsEnabled));
}

void CharacterPickerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (appeared_) return;
    // Set before confirming, so a show event that arrives meanwhile cannot confirm a second time.
    appeared_ = true;
    confirmPreselection();
}

void CharacterPickerView::confirmPreselection() {
    // Among the characters the list shows now: the first pet's, at first.
    std::optional<std::size_t> preselected;
    // A pending restore takes precedence: if its pack or variant is not in the list, nothing is
    // confirmed and the launch option is not tried either.
    if (auto restore = model_.takeRestoring()) {
        preselected = findChoice(choices_, model_.packs(), restore->pack, restore->variant);
    } else if (const auto download = model_.settings().text("debugDownload")) {
        // Without a variant, findChoice returns the pack's first one.
        preselected = findChoice(choices_, model_.packs(), *download, std::nullopt);
    } else {
        return;
    }
    if (!preselected) return;
    // confirm works on the current row, so the row has to be selected first.
    list_->setCurrentRow(static_cast<int>(*preselected));
    confirm();
}

void CharacterPickerView::confirm() {
    const QListWidgetItem* item = list_->currentItem();
    const int row = list_->currentRow();
    if (isBusy() || !item || !(item->flags() & Qt::ItemIsEnabled) || static_cast<std::size_t>(row) >= choices_.size()) {
        return;
    }
    // The choice and the pack are copied because the model's signals can rebuild choices_ while
    // they are still in use.
    const CharacterChoice choice = choices_[static_cast<std::size_t>(row)];
    const Pack pack = model_.packs()[choice.packIndex];
    // Fixed at the moment of confirming: switching tabs during a download does not change which
    // slot the character goes to.
    const Slot slot = slot_;
    notice_->setVisible(false);
    if (!pack.isPreview()) {
        choose({pack, choice.variant, std::nullopt}, slot);
        return;
    }
    progress_->setValue(0);
    progress_->setVisible(true);
    // Becomes null when the bar is destroyed, so progress that arrives after the view has gone is
    // ignored.
    QPointer<QProgressBar> bar = progress_;
    // Without a pack server the answer comes before the call returns; then
    // there is no install to wait for or to cancel.
    auto answered = std::make_shared<bool>(false);
    const PackInstaller::Ticket ticket = model_.installPack(
        pack,
        [bar](double fraction) {
            // From the download's worker: the bar is touched on the main thread only.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [bar, fraction] {
                // The fraction is scaled to the bar's range: 0.42 sets 420 of 1000.
                if (bar) bar->setValue(static_cast<int>(fraction * 1000));
            });
        },
        [this, slot, answered, variant = choice.variant](const InstallOutcome& outcome) {
            *answered = true;
            // Reset before updateButtons, which would otherwise still see a busy view and keep the
            // button disabled.
            ticket_.reset();
            progress_->setVisible(false);
            updateButtons();
            if (!outcome.pack) {
                try {
                    // Rethrown only to reach the message of the stored exception; an outcome with
                    // neither pack nor error gets the general text below.
                    if (outcome.error) std::rethrow_exception(outcome.error);
                    fail(tr("The character could not be downloaded."));
                } catch (const std::exception& error) {
                    fail(tr("The character could not be downloaded: %1").arg(QString::fromUtf8(error.what())));
                }
                return;
            }
            choose({*outcome.pack, variant, std::nullopt}, slot);
        });
    // Only the completion resets ticket_, so storing a ticket after it has already run would leave
    // the view busy for good.
    if (!*answered) ticket_ = ticket;
    updateButtons();
}

void CharacterPickerView::choose(const stage::PetCharacter& character, Slot slot) {
    // Both calls report whether the character was taken; on false the picker stays open so another
    // can be chosen.
    const bool chosen = slot == Slot::friend_ ? model_.chooseCompanion(character) : model_.chooseCharacter(character);
    if (chosen) {
        close_();
    } else {
        fail(tr("This character could not be loaded."));
    }
}

void CharacterPickerView::removeFriend() {
    // There may be no stage; the model is told to release the friend either way.
    if (auto* stage = model_.stage()) stage->removeCompanion();
    model_.releaseCompanion();
    close_();
}

void CharacterPickerView::fail(const QString& why) {
    notice_->setText(why);
    notice_->setVisible(true);
}

}  // namespace pelto::shell
