#include "app/shell/character_picker_view.hpp"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/platform/log.hpp"
#include "app/shell/app_model.hpp"

namespace pelto::shell {

QLabel* headingLabel(const QString& text, double scale, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    return label;
}

std::vector<CharacterChoice> characterChoices(const std::vector<Pack>& packs) {
    std::vector<CharacterChoice> choices;
    for (std::size_t index = 0; index < packs.size(); ++index) {
        const Manifest& manifest = packs[index].manifest();
        for (const auto& variant : manifest.variants) {
            std::string title = variant.name + " \u2014 " + manifest.name;
            if (packs[index].isPreview()) title += " (Download)";
            choices.push_back({index, variant.id, std::move(title)});
        }
    }
    return choices;
}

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

    list_ = new QListWidget(this);
    choices_ = characterChoices(model_.packs());
    for (const auto& choice : choices_) {
        auto* item = new QListWidgetItem(QString::fromStdString(choice.title), list_);
        item->setData(Qt::UserRole, static_cast<int>(&choice - choices_.data()));
    }
    if (!choices_.empty()) list_->setCurrentRow(0);
    list_->setMinimumSize(360, 240);
    layout->addWidget(list_);

    progress_ = new QProgressBar(this);
    progress_->setRange(0, 1000);
    progress_->setVisible(false);
    layout->addWidget(progress_);
    notice_ = new QLabel(this);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->setVisible(false);
    layout->addWidget(notice_);

    chooseButton_ = new QPushButton(tr("Choose"), this);
    chooseButton_->setDefault(true);
    chooseButton_->setEnabled(!choices_.empty());
    connect(chooseButton_, &QPushButton::clicked, this, &CharacterPickerView::confirm);
    connect(list_, &QListWidget::itemActivated, this, &CharacterPickerView::confirm);
    layout->addWidget(chooseButton_, 0, Qt::AlignRight);
}

CharacterPickerView::~CharacterPickerView() {
    if (ticket_) model_.cancelInstall(*ticket_);
}

void CharacterPickerView::skipPreselection() {
    appeared_ = true;
    layout()->setContentsMargins(0, 0, 0, 0);
}

void CharacterPickerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (appeared_) return;
    appeared_ = true;
    confirmPreselection();
}

void CharacterPickerView::confirmPreselection() {
    std::optional<std::size_t> preselected;
    if (auto restore = model_.takeRestoring()) {
        preselected = findChoice(choices_, model_.packs(), restore->pack, restore->variant);
    } else if (const auto download = model_.settings().text("debugDownload")) {
        preselected = findChoice(choices_, model_.packs(), *download, std::nullopt);
    } else {
        return;
    }
    if (!preselected) return;
    list_->setCurrentRow(static_cast<int>(*preselected));
    confirm();
}

void CharacterPickerView::confirm() {
    const int row = list_->currentRow();
    if (isBusy() || row < 0 || static_cast<std::size_t>(row) >= choices_.size()) return;
    const CharacterChoice choice = choices_[static_cast<std::size_t>(row)];
    const Pack pack = model_.packs()[choice.packIndex];
    notice_->setVisible(false);
    if (!pack.isPreview()) {
        choose({pack, choice.variant, std::nullopt});
        return;
    }
    chooseButton_->setEnabled(false);
    progress_->setValue(0);
    progress_->setVisible(true);
    QPointer<QProgressBar> bar = progress_;
    ticket_ = model_.installPack(
        pack,
        [bar](double fraction) {
            // From the download's worker: the bar is touched on the main thread only.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [bar, fraction] {
                if (bar) bar->setValue(static_cast<int>(fraction * 1000));
            });
        },
        [this, variant = choice.variant](const InstallOutcome& outcome) {
            ticket_.reset();
            progress_->setVisible(false);
            chooseButton_->setEnabled(true);
            if (!outcome.pack) {
                try {
                    if (outcome.error) std::rethrow_exception(outcome.error);
                    fail(tr("The character could not be downloaded."));
                } catch (const std::exception& error) {
                    fail(tr("The character could not be downloaded: %1").arg(QString::fromUtf8(error.what())));
                }
                return;
            }
            choose({*outcome.pack, variant, std::nullopt});
        });
}

void CharacterPickerView::choose(const stage::PetCharacter& character) {
    if (model_.chooseCharacter(character)) {
        close_();
    } else {
        fail(tr("This character could not be loaded."));
    }
}

void CharacterPickerView::fail(const QString& why) {
    notice_->setText(why);
    notice_->setVisible(true);
}

}  // namespace pelto::shell
