/*
 * Builds the widgets that edit a SettingsModel and keeps the two in step. User input goes from a
 * widget's signal straight to a model setter; refresh is the way back, rereading the model into
 * the widgets. The text fields, check boxes and display list listen to signals that programmatic
 * updates do not raise, while the sliders are blocked during refresh, so showing a value does not
 * set it again. The shortcut has its own path through recordShortcut and showShortcut. The three
 * build methods must run before refresh, which uses their widgets without null checks.
 */
#include "app/shell/settings_view.hpp"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/shell/kept_name.hpp"
#include "app/shell/secondary_text.hpp"
#include "app/shell/shortcut_keys.hpp"

namespace pelto::shell {
namespace {

constexpr int kWidth = 440;
constexpr int kMargin = 20;
// Speed and activity run from 0.5 to 2.0 in thousandths: fine enough to slide
// freely, with no step the user could feel.
constexpr double kFactorLow = 0.5;
constexpr double kFactorHigh = 2.0;
constexpr int kSliderResolution = 1000;

// Clamps before scaling, so a factor outside the range lands on an end of the track: 1.0 gives
// (1.0 - 0.5) * 1000 = 500, while 3.0 counts as 2.0 and gives 1500. Rounding keeps a product just
// below a whole number from being cut down to the position before it.
int sliderPosition(double factor) {
    return static_cast<int>(std::lround((std::clamp(factor, kFactorLow, kFactorHigh) - kFactorLow) * kSliderResolution));
}

// The inverse of sliderPosition: 500 gives 0.5 + 500 / 1000 = 1.0. It does not clamp, relying on
// the slider's own range of 0 to 1500; the cast keeps the division from dropping the fraction.
double sliderFactor(int position) {
    return kFactorLow + static_cast<double>(position) / kSliderResolution;
}

QCheckBox* checkBox(const QString& text, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

// The fixed width is 440 - 2 * 20 = 400, which with the layout's margins brings the content to
// kWidth whichever rows are visible.
QGroupBox* section(const QString& title, const char* name, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setFixedWidth(kWidth - 2 * kMargin);
    return box;
}

}  // namespace

SettingsView::SettingsView(SettingsModel& model, QWidget* parent)
    : QWidget(parent), model_(model), launchesAtLogin_(model.launchesAtLogin()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(14);
    // The window keeps the height its rows need as the friend's rows come and go.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(buildPetSection());
    layout->addWidget(buildGeneralSection());
    layout->addWidget(buildStatisticsSection());
    refresh();
    // refresh leaves the shortcut out, so its first value has to be shown separately.
    showShortcut();
}

QGroupBox* SettingsView::buildPetSection() {
    // Must be set before the rows are made: sliderRow uses petSection_ as the parent of its
    // widgets.
    petSection_ = section(tr("Pet"), "pet", this);
    petForm_ = new QFormLayout(petSection_);

    petName_ = new QLineEdit(petSection_);
    petName_->setObjectName("name");
    petName_->setPlaceholderText(tr("Not named yet"));
    connect(petName_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setPetName(text); });
    petForm_->addRow(tr("Name"), petName_);

    companionName_ = new QLineEdit(petSection_);
    companionName_->setObjectName("companionName");
    companionName_->setPlaceholderText(tr("Not named yet"));
    connect(companionName_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setCompanionName(text); });
    petForm_->addRow(tr("Friend's name"), companionName_);

    catsInteract_ = checkBox(tr("Cats interact with each other"), "catsInteract", petSection_);
    connect(catsInteract_, &QCheckBox::clicked, this, [this](bool on) { model_.setCatsInteract(on); });
    petForm_->addRow(catsInteract_);

    auto* size = new QWidget(petSection_);
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeText_ = new QLabel(size);
    sizeText_->setObjectName("sizeText");
    // Plain text keeps Qt from reading markup into whatever label the model supplies.
    sizeText_->setTextFormat(Qt::PlainText);
    smaller_ = new QToolButton(size);
    smaller_->setObjectName("smaller");
    smaller_->setText(QStringLiteral("\u2212"));
    // The button shows only a symbol, so assistive tools are given a word for it.
    smaller_->setAccessibleName(tr("Smaller"));
    larger_ = new QToolButton(size);
    larger_->setObjectName("larger");
    larger_->setText(QStringLiteral("+"));
    larger_->setAccessibleName(tr("Larger"));
    connect(smaller_, &QToolButton::clicked, this, [this] { stepSize(-1); });
    connect(larger_, &QToolButton::clicked, this, [this] { stepSize(+1); });
    // The stretch gives the label all spare width and keeps both buttons at the far end of the
    // row.
    sizeLayout->addWidget(sizeText_, 1);
    sizeLayout->addWidget(smaller_);
    sizeLayout->addWidget(larger_);
    petForm_->addRow(size);

    // sliderRow assigns speed_ through its reference parameter, so the object name can only be set
    // after this call. The same goes for activity_ below.
    petForm_->addRow(tr("Movement speed"), sliderRow(speed_, tr("Slow"), tr("Fast"), &SettingsModel::setSpeed));
    speed_->setObjectName("speed");
    petForm_->addRow(tr("Activity level"),
                     sliderRow(activity_, tr("Low"), tr("High"), &SettingsModel::setActivity));
    activity_->setObjectName("activity");

    display_ = new QComboBox(petSection_);
    display_->setObjectName("display");
    connect(display_, &QComboBox::activated, this, [this](int index) {
        model_.moveToScreen(display_->itemData(index).toUInt());
        refresh();  // the choice shows once the pets have moved
    });
    petForm_->addRow(tr("Display"), display_);
    return petSection_;
}

// Hands the new slider back through the reference and takes the model's setter as a member
// pointer, so one body serves both speed and activity.
QWidget* SettingsView::sliderRow(QSlider*& slider, const QString& low, const QString& high,
                                 void (SettingsModel::*set)(double)) {
    auto* row = new QWidget(petSection_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    slider = new QSlider(Qt::Horizontal, row);
    slider->setRange(sliderPosition(kFactorLow), sliderPosition(kFactorHigh));
    // A single step is 1000 / 20 = 50 positions, or 0.05 of the factor; a page step is 250
    // positions, or 0.25.
    slider->setSingleStep(kSliderResolution / 20);
    slider->setPageStep(kSliderResolution / 4);
    // The slider keeps Qt's default tracking, so the setter runs throughout a drag and not just on
    // release.
    connect(slider, &QSlider::valueChanged, this, [this, set](int position) { (model_.*set)(sliderFactor(position)); });
    // The tracks line up: the words at either end of every slider take the
    // room of the widest of them.
    const QFontMetrics metrics(font());
    int endWidth = 0;
    // A slider with other end words needs them added here too, or the fixed label width may cut
    // them off.
    for (const QString& word : {tr("Slow"), tr("Fast"), tr("Low"), tr("High")}) {
        endWidth = std::max(endWidth, metrics.horizontalAdvance(word));
    }
    auto* lowLabel = new QLabel(low, row);
    lowLabel->setFixedWidth(endWidth);
    lowLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* highLabel = new QLabel(high, row);
    highLabel->setFixedWidth(endWidth);
    layout->addWidget(lowLabel);
    layout->addWidget(slider, 1);
    layout->addWidget(highLabel);
    return row;
}

QGroupBox* SettingsView::buildGeneralSection() {
    QGroupBox* general = section(tr("General"), "general", this);
    auto* form = new QFormLayout(general);

    sounds_ = checkBox(tr("Sounds"), "sounds", general);
    connect(sounds_, &QCheckBox::clicked, this, [this](bool on) { model_.setPlaysSounds(on); });
    form->addRow(sounds_);
    breaks_ = checkBox(tr("Remind me to take a break every 50 minutes"), "breaks", general);
    connect(breaks_, &QCheckBox::clicked, this, [this](bool on) { model_.setRemindsBreaks(on); });
    form->addRow(breaks_);
    openAtLogin_ = checkBox(tr("Open at login"), "openAtLogin", general);
    connect(openAtLogin_, &QCheckBox::clicked, this, [this](bool on) {
        model_.setLaunchAtLogin(on);
        // Show what the system now has, which a failed change leaves as it was.
        launchesAtLogin_ = model_.launchesAtLogin();
        // A refused change flips the box back; setChecked does not raise clicked, so this does not
        // ask for another change.
        openAtLogin_->setChecked(launchesAtLogin_);
    });
    form->addRow(openAtLogin_);

    auto* recorder = new QWidget(general);
    auto* recorderLayout = new QVBoxLayout(recorder);
    recorderLayout->setContentsMargins(0, 0, 0, 0);
    shortcut_ = new QKeySequenceEdit(recorder);
    shortcut_->setObjectName("shortcut");
    shortcut_->setClearButtonEnabled(true);
    connect(shortcut_, &QKeySequenceEdit::editingFinished, this, &SettingsView::recordShortcut);
    shortcutRefused_ = new QLabel(tr("In use by another program"), recorder);
    shortcutRefused_->setObjectName("shortcutRefused");
    shortcutRefused_->setVisible(false);
    recorderLayout->addWidget(shortcut_);
    recorderLayout->addWidget(shortcutRefused_);
    form->addRow(tr("Show or hide the pet"), recorder);
    return general;
}

QGroupBox* SettingsView::buildStatisticsSection() {
    QGroupBox* statistics = section(QString(), "statistics", this);
    auto* layout = new QVBoxLayout(statistics);
    telemetry_ = checkBox(tr("Send anonymous usage statistics"), "telemetry", statistics);
    connect(telemetry_, &QCheckBox::clicked, this, [this](bool on) { model_.setSendsTelemetry(on); });
    auto* footer = new QLabel(tr("Only counts, such as which character you chose and how long the pet is shown. "
                                 "Photos and personal data are never sent."),
                              statistics);
    // The box has a fixed width, so the long text has to wrap to fit.
    footer->setWordWrap(true);
    showAsSecondary(footer);
    layout->addWidget(telemetry_);
    layout->addWidget(footer);
    return statistics;
}

void SettingsView::refresh() {
    // Without a pet the whole section is disabled, the display list included; without a companion
    // its two rows are hidden instead.
    petSection_->setEnabled(model_.hasPet());
    petForm_->setRowVisible(companionName_, model_.hasCompanion());
    petForm_->setRowVisible(catsInteract_, model_.hasCompanion());

    // Echoes of the user's own typing leave the cursor where it is.
    if (keptName(petName_->text()) != model_.petName()) petName_->setText(model_.petName());
    // The field's text goes through keptName first because the model holds names in that form.
    // Comparing the raw text would rewrite the field during typing whenever keptName alters it.
    if (keptName(companionName_->text()) != model_.companionName()) companionName_->setText(model_.companionName());
    catsInteract_->setChecked(model_.catsInteract());

    const ClosedRange<int> steps = model_.sizeStepRange();
    sizeText_->setText(tr("Size: ") + model_.sizeLabel());
    // Both bounds are valid steps, so each button is turned off exactly when the step reaches its
    // end of the range.
    smaller_->setEnabled(model_.sizeStep() > steps.lower);
    larger_->setEnabled(model_.sizeStep() < steps.upper);

    {
        // An unblocked setValue would send the rounded position back as a new setting: 1.2344
        // shows at position 734, which reads back as 1.234.
        const QSignalBlocker quietSpeed(speed_);
        const QSignalBlocker quietActivity(activity_);
        speed_->setValue(sliderPosition(model_.speed()));
        activity_->setValue(sliderPosition(model_.activity()));
    }

    display_->clear();
    for (const DisplayChoice& choice : model_.displays()) display_->addItem(choice.name, QVariant::fromValue(choice.id));
    // When no entry has the current screen's id, findData gives -1 and the list shows no
    // selection.
    display_->setCurrentIndex(display_->findData(QVariant::fromValue(model_.screenID())));

    sounds_->setChecked(model_.playsSounds());
    breaks_->setChecked(model_.remindsBreaks());
    // Uses the cached value, so frequent refreshes do not query the login item; a change made
    // outside this view is not picked up here.
    openAtLogin_->setChecked(launchesAtLogin_);
    telemetry_->setChecked(model_.sendsTelemetry());
    // Fit the rows shown now, not at the next event.
    petForm_->activate();
    layout()->activate();
}

// Clamping keeps a step at either end in range: with bounds 0 and 4, stepping +1 from 4 asks for 4
// again.
void SettingsView::stepSize(int delta) {
    const ClosedRange<int> steps = model_.sizeStepRange();
    model_.setSizeStep(clamped(model_.sizeStep() + delta, steps));
    refresh();
}

// Runs when the recorder finishes editing. Whatever the result, it ends in showShortcut, so the
// field shows the model's shortcut and not merely what was pressed.
void SettingsView::recordShortcut() {
    const QKeySequence recorded = shortcut_->keySequence();
    std::optional<platform::KeyCombination> keys;
    // An empty recording skips the conversion and passes no keys to the model, so clearing the
    // field is not treated as a refused key.
    if (!recorded.isEmpty()) {
        keys = keyCombinationFrom(recorded);
        if (!keys) {
            // A key the grab cannot take: keep the old one, and say why.
            shortcutRefused_->setText(refusalOf(recorded));
            shortcutRefused_->setVisible(true);
            showShortcut();
            return;
        }
    }
    const bool bound = model_.setVisibilityShortcut(keys);
    // An earlier refusal may have left another reason in this label, so the text is set again
    // before the label can be shown.
    shortcutRefused_->setText(tr("In use by another program"));
    shortcutRefused_->setVisible(!bound);
    showShortcut();
}

void SettingsView::showShortcut() {
    const auto keys = model_.visibilityShortcut();
    const QSignalBlocker quiet(shortcut_);
    // This must come before the text is replaced below, because setKeySequence writes Qt's own
    // spelling into the inner line edit.
    shortcut_->setKeySequence(keys ? keySequenceFor(*keys) : QKeySequence());
    // Qt spells the Super key "Meta" and puts it first; show the keys the way
    // the menu and the tips quote them.
    if (auto* text = shortcut_->findChild<QLineEdit*>()) {
        text->setText(keys ? QString::fromStdString(keys->description()) : QString());
    }
}

}  // namespace pelto::shell
