/*
 * Builds the first-run window from top to bottom: a heading, a welcome line and the character
 * picker, which receives the close callback. The shortcut is read once during construction, so a
 * later change of keys leaves the line as it was. The child widgets belong to the window through
 * their Qt parent.
 */
#include "app/shell/onboarding_view.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "app/shell/app_model.hpp"
#include "app/shell/picker_page.hpp"

namespace pelto::shell {

QString welcomeLine(const std::string& shortcutKeys) {
    if (shortcutKeys.empty()) return QObject::tr("Pick a pet to keep you company. It lives in the tray.");
    return QObject::tr("Pick a pet to keep you company. Press %1 to hide or show it.")
        .arg(QString::fromStdString(shortcutKeys));
}

OnboardingView::OnboardingView(AppModel& model, std::function<void()> close, OnboardingStep step,
                               std::optional<std::string> pickerPhoto, QWidget* parent)
    : QWidget(parent), step_(step), pickerPhoto_(std::move(pickerPhoto)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 36, 24, 24);
    auto* heading = new QLabel(tr("Welcome to Pelto"), this);
    QFont font = heading->font();
    font.setBold(true);
    // Scaled from the label's own font size: 10 points become 16.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    heading->setFont(font);
    layout->addWidget(heading);

    std::string keys;
    // There may be no shortcut, or one without keys; both leave the text empty, and welcomeLine
    // then mentions the tray instead.
    if (const auto* shortcut = model.visibilityShortcut()) {
        if (const auto combination = shortcut->keys()) keys = combination->description();
    }
    auto* line = new QLabel(welcomeLine(keys), this);
    line->setObjectName(QStringLiteral("welcomeLine"));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    layout->addWidget(line);

    picker_ = new PickerPage(model, std::move(close), this);
    layout->addWidget(picker_);
}

}  // namespace pelto::shell
