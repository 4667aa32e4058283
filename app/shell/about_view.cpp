/*
 * Builds the About window's content once, in the constructor, from the inputs it is given; nothing
 * is refreshed later. The heading comes first, then one box of credits for the packs and one for
 * the libraries. Small helpers make the labels: plain text goes through one, links through the
 * other, and only an address that isOpenableLink accepts becomes a link.
 */
#include "app/shell/about_view.hpp"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "app/shell/secondary_text.hpp"

namespace pelto::shell {
namespace {

// Includes the layout's side margins of 24 each, which leaves the boxes 420 - 48 = 372; a change
// to those margins must change the 48 too.
constexpr int kContentWidth = 420;
const char* const kRightsLine = "\u00A9 2026 The Pelto developers";

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// A link whose label is the given text, shown verbatim.
QLabel* linkLabel(const QString& text, const QString& url, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    // Rich text would read markup in either string, so both are escaped. Both are also filled in
    // by one arg() call, so a percent sign in the encoded address is not taken for a placeholder.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(QUrl(url).toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()));
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setToolTip(url);
    return label;
}

// The factor applies to the widget's present size, so 10 points at 1.35 become 13.5. The weight is
// set on every call: leaving out bold turns it off.
void scaleFont(QWidget* widget, double factor, bool bold = false) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    widget->setFont(font);
}

QWidget* creditRow(const CreditRow& row, QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // A row without an openable address still shows its title, only without a link.
    QLabel* title = isOpenableLink(row.url) ? linkLabel(qt(row.title), qt(row.url), widget)
                                            : plainLabel(qt(row.title), widget);
    title->setWordWrap(true);
    scaleFont(title, 1.0, true);
    QLabel* detail = plainLabel(qt(row.author) + QStringLiteral(" \u00B7 ") + qt(row.license), widget);
    detail->setWordWrap(true);
    scaleFont(detail, 0.9);
    showAsSecondary(detail);
    layout->addWidget(title);
    layout->addWidget(detail);
    return widget;
}

QGroupBox* creditBox(const QString& title, const QString& name, const std::vector<CreditRow>& rows, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    // Unlike the translated title, the object name is the same in every language, so a box can be
    // found by it.
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(10);
    for (const CreditRow& row : rows) layout->addWidget(creditRow(row, box));
    return box;
}

}  // namespace

AboutView::AboutView(const AboutInputs& inputs, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    // Holds the widget at the layout's size hint, so it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/org.pelto.Pelto.svg")).pixmap(96, 96));
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    QLabel* name = plainLabel(QStringLiteral("Pelto"), this);
    scaleFont(name, 1.35, true);
    heading->addWidget(name, 0, Qt::AlignHCenter);
    const QString version = inputs.version.empty() ? QStringLiteral("\u2013") : qt(inputs.version);
    QLabel* versionLine = plainLabel(tr("Version ") + version, this);
    showAsSecondary(versionLine);
    heading->addWidget(versionLine, 0, Qt::AlignHCenter);
    if (isOpenableLink(inputs.website)) {
        // The label shows the host alone; the tooltip and the link carry the whole address.
        heading->addWidget(linkLabel(QUrl(qt(inputs.website)).host(), qt(inputs.website), this), 0, Qt::AlignHCenter);
    }
    heading->addSpacing(2);
    QLabel* rights = plainLabel(QString::fromUtf8(kRightsLine), this);
    scaleFont(rights, 0.85);
    showAsSecondary(rights);
    heading->addWidget(rights, 0, Qt::AlignHCenter);
    layout->addLayout(heading);

    // The boxes set the width; the window takes the height its content needs.
    const int boxWidth = kContentWidth - 48;
    QGroupBox* characters =
        creditBox(tr("Characters"), QStringLiteral("characters"), characterCreditRows(inputs.packs), this);
    characters->setFixedWidth(boxWidth);
    layout->addWidget(characters);
    QGroupBox* libraries = creditBox(tr("Libraries"), QStringLiteral("libraries"), libraryCreditRows(), this);
    libraries->setFixedWidth(boxWidth);
    layout->addWidget(libraries);
}

}  // namespace pelto::shell
