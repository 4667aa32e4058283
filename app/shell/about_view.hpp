#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "app/shell/credits.hpp"

namespace pelto::shell {

// What About shows, fixed when the window is built.
struct AboutInputs {
    std::string version;  // empty shows "–"
    std::string website;  // the maker's site; empty shows no link
    std::vector<PackCredits> packs;
};

// The About window's content: icon, name, version, the maker's site, and the
// credits of every known pack and of the libraries Pelto links. Texts from
// packs are shown as plain text, never read as markup.
class AboutView : public QWidget {
    Q_OBJECT

public:
    explicit AboutView(const AboutInputs& inputs, QWidget* parent = nullptr);
};

}  // namespace pelto::shell
