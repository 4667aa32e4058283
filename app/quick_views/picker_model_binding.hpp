/*
 * Adapts the application model to the interface the picker is written against, so that the picker
 * depends on choice::PickerModel alone. A forward declaration of the model is enough here, since
 * the header only stores a reference and the calls into it are in the source file.
 */
#pragma once

#include "app/choice/picker_model.hpp"

namespace pelto {
class AppModel;
}

namespace pelto::shell {

// The application model as the "Choose a Character" window sees it.
class PickerModelBinding : public choice::PickerModel {
public:
    // Keeps a reference and takes no ownership, so the model must outlive this object.
    explicit PickerModelBinding(AppModel& model) : model_(model) {}

    Ticket installPack(const Pack& pack, Progress progress, Completion completion) override;
    void cancelInstall(Ticket ticket) override;
    const std::vector<Pack>& packs() const override;
    const std::optional<Character>& character() const override;
    const std::optional<Character>& companion() const override;
    bool hasPet() const override;
    bool canHaveFriend() const override;
    void requestCharacter(const Character& character, Chosen chosen) override;
    void requestCompanion(const Character& companion, Chosen chosen) override;
    void removeCompanion() override;
    // Not const, unlike the plain getters, because the call may change the model.
    std::optional<choice::RestoreTarget> takeRestoring() override;
    std::optional<std::string> debugDownload() const override;
    std::optional<std::string> debugPhoto() const override;
    void sendAnalytics(const QString& name, const std::map<QString, QString>& parameters) override;
    QString petName() const override;
    void setPetName(const QString& name) override;
    QString companionName() const override;
    void setCompanionName(const QString& name) override;

private:
    AppModel& model_;
};

}  // namespace pelto::shell
