#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/base/clock.hpp"
#include "app/choice/cat_choice.hpp"
#include "app/choice/cat_grid_model.hpp"
#include "app/choice/download_card.hpp"
#include "app/choice/photo_analyzer.hpp"
#include "app/choice/photo_match.hpp"
#include "app/choice/photo_previews.hpp"
#include "app/choice/picker_model.hpp"
#include "app/choice/window_size.hpp"

namespace pelto::choice {

// The rules of the "Choose a Character" window: which slot and species are
// shown, the selection and each slot's unfinished choice, what the caption,
// buttons and name field read, confirming (through the download card for a
// preview pack) and removing the friend. The QML view only draws it.
class PickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window that shows the picker")
    Q_PROPERTY(int slot READ slotIndex WRITE setSlotIndex NOTIFY changed)
    Q_PROPERTY(int species READ speciesIndex WRITE setSpeciesIndex NOTIFY changed)
    Q_PROPERTY(pelto::choice::CatGridModel* grid READ grid CONSTANT)
    Q_PROPERTY(int columns READ columns CONSTANT)
    Q_PROPERTY(int windowWidth READ windowWidth CONSTANT)
    Q_PROPERTY(int windowHeight READ windowHeight CONSTANT)
    Q_PROPERTY(int panelWidth READ panelWidth CONSTANT)
    Q_PROPERTY(QString selectedID READ selectedIDText NOTIFY changed)
    Q_PROPERTY(QString hoveredID READ hoveredID WRITE setHoveredID NOTIFY changed)
    Q_PROPERTY(QString disabledPackID READ otherSlotPackIDText NOTIFY changed)
    Q_PROPERTY(QString shownChoiceID READ shownChoiceID NOTIFY changed)
    Q_PROPERTY(QString captionTitle READ captionTitle NOTIFY changed)
    Q_PROPERTY(QString choiceSubtitle READ choiceSubtitle NOTIFY changed)
    Q_PROPERTY(QString backdropPath READ backdropPath NOTIFY changed)
    Q_PROPERTY(bool showsSlotBlock READ showsSlotBlock NOTIFY changed)
    Q_PROPERTY(QString slotHint READ slotHint NOTIFY changed)
    Q_PROPERTY(bool showsSpeciesPicker READ showsSpeciesPicker NOTIFY changed)
    Q_PROPERTY(bool hasChoices READ hasChoices NOTIFY changed)
    Q_PROPERTY(QString placeholderText READ placeholderText NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString namePrompt READ namePrompt NOTIFY changed)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
    Q_PROPERTY(QString loadFailedText READ loadFailedText CONSTANT)
    Q_PROPERTY(bool showsCancel READ showsCancel NOTIFY changed)
    Q_PROPERTY(bool showsRemoveFriend READ showsRemoveFriend NOTIFY changed)
    Q_PROPERTY(QString mainButtonTitle READ mainButtonTitle NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(pelto::choice::DownloadCard* downloadCard READ downloadCard NOTIFY downloadCardChanged)
    Q_PROPERTY(bool showsPhotoSection READ showsPhotoSection NOTIFY changed)
    Q_PROPERTY(QString photoStatusText READ photoStatusText NOTIFY changed)
    Q_PROPERTY(bool isAnalyzingPhoto READ isAnalyzingPhoto NOTIFY changed)
    Q_PROPERTY(bool isPhotoIdle READ isPhotoIdle NOTIFY changed)
    Q_PROPERTY(bool showsWaitlist READ showsWaitlist NOTIFY changed)
    Q_PROPERTY(bool showsColorRow READ showsColorRow NOTIFY changed)
    Q_PROPERTY(bool hasFur READ hasFur NOTIFY changed)
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY changed)
    Q_PROPERTY(QColor secondaryColor READ secondaryColor WRITE setSecondaryColor NOTIFY changed)
    Q_PROPERTY(QVariant plainPreview READ plainPreview NOTIFY previewsChanged)
    Q_PROPERTY(QVariant recoloredPreview READ recoloredPreview NOTIFY previewsChanged)
    Q_PROPERTY(double previewScale READ previewScale NOTIFY changed)
    Q_PROPERTY(bool previewIsSmooth READ previewIsSmooth NOTIFY changed)

public:
    enum class Slot { first, friend_ };
    using PhotoStatus = choice::PhotoStatus;
    enum class FurComponent { primary, secondary };
    // Starts the analysis of a photo off the main thread.
    using PhotoAnalyzer = std::function<QFuture<PhotoOutcome>(const std::filesystem::path& file)>;
    // The file and colour dialogs of the photo section, shown by the window
    // that holds the picker. Each calls back only when the user chose; a
    // cancelled dialog never calls.
    struct Dialogs {
        std::function<void(std::function<void(const std::filesystem::path&)> chosen)> photo;
        std::function<void(const QColor& initial, const QString& title, std::function<void(const QColor&)> chosen)>
            color;
    };

    // The unfinished choice of a slot that is not shown.
    struct Draft {
        Species species = Species::cat;
        std::optional<std::string> packID;
        std::optional<std::string> variantID;
        std::optional<FurPalette> fur;
    };

    static inline const QString kLoadFailedText = QStringLiteral("This character couldn't be loaded. Choose another.");

    // `close` closes the window. The model outlives the state.
    PickerState(PickerModel& model, std::function<void()> close, const Clock& clock = systemClock(),
                QObject* parent = nullptr);
    ~PickerState() override;

    // ---- State ----
    Slot slot() const { return slot_; }
    Species species() const { return species_; }
    const std::optional<std::string>& packID() const { return packID_; }
    const std::optional<std::string>& variantID() const { return variantID_; }
    const std::optional<FurPalette>& fur() const { return fur_; }
    PhotoStatus photoStatus() const { return photoStatus_; }
    bool loadFailed() const { return loadFailed_; }
    // The variant name a photo match was based on.
    const std::string& matchedVariantName() const { return matchedVariantName_; }
    QString loadFailedText() const { return kLoadFailedText; }
    const std::optional<Pack>& downloading() const { return downloading_; }
    DownloadCard* downloadCard() const { return card_; }
    CatGridModel* grid() { return &grid_; }

    // ---- Derived values ----
    const Pack* selectedPack() const;
    const Manifest::Variant* selectedVariant() const;
    std::optional<std::string> selectedID() const;
    std::optional<std::string> otherSlotPackID() const;
    std::vector<CatChoice> choices() const;
    std::optional<CatChoice> shownChoice() const;
    QString choiceSubtitle() const;
    QString captionTitle() const;
    QString shownChoiceID() const;
    QString backdropPath() const;
    bool showsSlotBlock() const;
    QString slotHint() const;
    bool showsSpeciesPicker() const;
    bool hasChoices() const { return !choices().empty(); }
    QString placeholderText() const;
    QString name() const;
    QString namePrompt() const;
    bool showsCancel() const { return model_.hasPet(); }
    bool showsRemoveFriend() const { return slot_ == Slot::friend_ && model_.companion().has_value(); }
    QString mainButtonTitle() const;
    bool canConfirm() const { return selectedVariant() != nullptr; }
    ChoiceWindowSize windowSize() const { return size_; }
    int columns() const { return size_.columns; }
    int windowWidth() const { return size_.width; }
    int windowHeight() const { return size_.height; }
    // The left panel: 356 with two columns, else the columns' own width.
    int panelWidth() const;
    // In the first slot, while some pack recolours.
    bool showsPhotoSection() const;
    QString photoStatusText() const { return choice::photoStatusText(photoStatus_, matchedVariantName_, species_); }
    bool isAnalyzingPhoto() const { return photoStatus_ == PhotoStatus::analyzing; }
    bool isPhotoIdle() const { return photoStatus_ == PhotoStatus::idle; }
    bool showsWaitlist() const { return photoStatus_ == PhotoStatus::notAPet; }
    // While the selected pack recolours and a variant is selected.
    bool showsColorRow() const;
    bool hasFur() const { return fur_.has_value(); }
    // A colour picker's colour: the component of `fur`, else of the selected
    // variant's own palette; invalid without a selected variant.
    QColor furColor(FurComponent component) const;
    QColor primaryColor() const { return furColor(FurComponent::primary); }
    QColor secondaryColor() const { return furColor(FurComponent::secondary); }
    // The selection's plain walk clip, built once per choice for the window's
    // life, and its clip in the `fur` colours; either is none until built.
    std::optional<SpriteAnimation> plainClip() const;
    const std::optional<SpriteAnimation>& recoloredClip() const { return recolored_; }
    // As SpriteAnimation values for the preview cells; the right cell shows the
    // plain clip while there are no colours of its own.
    QVariant plainPreview() const;
    QVariant recoloredPreview() const;
    double previewScale() const;
    bool previewIsSmooth() const;
    bool arePreviewsLoading() const { return previewsLoading_; }

    // ---- Actions ----
    void setSlot(Slot slot);
    void setSpecies(Species species);
    void selectChoice(const CatChoice& choice);
    Q_INVOKABLE void selectChoiceID(const QString& choiceID);
    Q_INVOKABLE void confirmChoice();
    Q_INVOKABLE void removeFriend();
    Q_INVOKABLE void cancel();
    // Once, when the window first opens.
    void resumePendingChoice();
    // The window-wide keys: the card's while it is up, else the window's.
    Q_INVOKABLE bool pressEscape();
    Q_INVOKABLE bool pressReturn();
    // The model's packs or characters changed (a download installed a pack).
    void modelChanged();

    // ---- Photo matching ----
    // Tests hand in an analyser whose results they deliver; the real one runs
    // on the global thread pool.
    void setPhotoAnalyzer(PhotoAnalyzer analyzer) { analyzer_ = std::move(analyzer); }
    // Analyses the photo; only the latest import's result is applied.
    void importPhoto(const std::filesystem::path& file);
    // A file URL or a plain path, as the file dialog and launch options give it.
    Q_INVOKABLE void importPhotoURL(const QUrl& file);
    // The first of the dropped URLs is imported; an empty drop is refused.
    Q_INVOKABLE bool handleDrop(const QList<QUrl>& urls);
    // Selects the character the photo's pet looks like, with its colours.
    void applyPhotoAnalysis(Species species, const std::vector<RGB>& colors);
    Q_INVOKABLE void joinWaitlist();
    // The file dialog for a photo: a chosen file is imported.
    Q_INVOKABLE void choosePhoto();
    // The colour dialog over the main (0) or second (1) fur colour.
    Q_INVOKABLE void chooseFurColor(int component);
    void setDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }
    // A colour picker moved: the first touch makes the variant's own colours
    // an editable palette. A colour that is not valid is ignored.
    void setFurColor(FurComponent component, const QColor& color);
    void setPrimaryColor(const QColor& color) { setFurColor(FurComponent::primary, color); }
    void setSecondaryColor(const QColor& color) { setFurColor(FurComponent::secondary, color); }
    Q_INVOKABLE void restoreOriginalColors();

    void setName(const QString& name);
    QString hoveredID() const { return QString::fromStdString(hoveredID_.value_or("")); }
    void setHoveredID(const QString& id);
    int slotIndex() const { return slot_ == Slot::friend_ ? 1 : 0; }
    void setSlotIndex(int index) { setSlot(index == 1 ? Slot::friend_ : Slot::first); }
    int speciesIndex() const { return static_cast<int>(species_); }
    void setSpeciesIndex(int index) { setSpecies(index == 1 ? Species::dog : Species::cat); }
    QString selectedIDText() const { return QString::fromStdString(selectedID().value_or("")); }
    QString otherSlotPackIDText() const { return QString::fromStdString(otherSlotPackID().value_or("")); }

signals:
    void changed();
    void downloadCardChanged();
    void previewsChanged();

private:
    const std::optional<PickerModel::Character>& slotCharacter(Slot slot) const;
    void takeDraft(Slot slot);
    void setSelection(std::optional<std::string> packID, std::optional<std::string> variantID,
                      std::optional<FurPalette> fur);
    void finishChoice(bool chosen);
    void startDownload(const Pack& pack);
    void endDownload();
    void refreshGrid();
    void finishPhotoImport(const PhotoOutcome& outcome);
    // Restarts building the preview clips; called whenever the pack, variant
    // or colours change, and once when the window opens.
    void loadPreviews();

    PickerModel& model_;
    std::function<void()> close_;
    const Clock& clock_;
    ChoiceWindowSize size_;
    CatGridModel grid_;
    Slot slot_ = Slot::first;
    std::map<Slot, Draft> drafts_;
    Species species_ = Species::cat;
    std::optional<std::string> packID_;
    std::optional<std::string> variantID_;
    std::optional<FurPalette> fur_;
    PhotoStatus photoStatus_ = PhotoStatus::idle;
    std::string matchedVariantName_;
    PhotoAnalyzer analyzer_ = analyzePhotoInBackground;
    Dialogs dialogs_;
    // Each import has its number; a result of any but the latest is dropped.
    int photoImports_ = 0;
    QFuture<PhotoOutcome> pendingPhoto_;
    std::map<std::string, SpriteAnimation> previews_;
    std::optional<SpriteAnimation> recolored_;
    // As with imports, only the latest build of the previews applies.
    int previewRuns_ = 0;
    bool previewsLoading_ = false;
    bool loadFailed_ = false;
    std::optional<std::string> hoveredID_;
    std::optional<Pack> downloading_;
    QPointer<DownloadCard> card_;
};

}  // namespace pelto::choice
