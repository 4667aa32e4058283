#pragma once

#include <QPalette>
#include <QWidget>

namespace pelto::shell {

// Dims a label's text the way the style dims placeholders: for details, notes
// and footers that sit under what they explain.
inline void showAsSecondary(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    widget->setPalette(palette);
}

}  // namespace pelto::shell
