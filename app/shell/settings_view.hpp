#pragma once

#include <QWidget>

#include "app/shell/settings_model.hpp"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;

namespace pelto::shell {

// The Settings window's content: the pets, general switches, the visibility
// shortcut and usage statistics. Every change reaches the model at once; the
// window owns no setting but whether Pelto opens at login, which it reads from
// the system when it is built and again after each change.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    // The model must outlive the view.
    explicit SettingsView(SettingsModel& model, QWidget* parent = nullptr);

    // Shows the model as it is now; connect the model's change notices here.
    void refresh();

private:
    QGroupBox* buildPetSection();
    QGroupBox* buildGeneralSection();
    QGroupBox* buildStatisticsSection();
    QWidget* sliderRow(QSlider*& slider, const QString& low, const QString& high, void (SettingsModel::*set)(double));
    void stepSize(int delta);
    void recordShortcut();
    void showShortcut();

    SettingsModel& model_;
    bool launchesAtLogin_ = false;

    QGroupBox* petSection_ = nullptr;
    QFormLayout* petForm_ = nullptr;
    QLineEdit* petName_ = nullptr;
    QLineEdit* companionName_ = nullptr;
    QCheckBox* catsInteract_ = nullptr;
    QLabel* sizeText_ = nullptr;
    QToolButton* smaller_ = nullptr;
    QToolButton* larger_ = nullptr;
    QSlider* speed_ = nullptr;
    QSlider* activity_ = nullptr;
    QComboBox* display_ = nullptr;
    QCheckBox* sounds_ = nullptr;
    QCheckBox* breaks_ = nullptr;
    QCheckBox* openAtLogin_ = nullptr;
    QKeySequenceEdit* shortcut_ = nullptr;
    QLabel* shortcutRefused_ = nullptr;
    QCheckBox* telemetry_ = nullptr;
};

}  // namespace pelto::shell
