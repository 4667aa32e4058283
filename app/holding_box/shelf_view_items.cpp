/*
 * Translates between shelf items and the data Qt carries on a drag, and picks the picture for an
 * item. A drop is read into file, link or text items, and a drag out is built from the same three
 * kinds, so the two directions have to agree on how paths and links are encoded. Each function
 * tells the kinds apart by the alternative held in the item's variant.
 */
#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QStyle>
#include <QUrl>

#include "app/holding_box/shelf_view.hpp"

// What items travel as on a drag, and how they look.
namespace pelto::holding_box {
namespace {

QIcon themed(const char* mimeName, QStyle::StandardPixmap fallback) {
    const QMimeType type = QMimeDatabase().mimeTypeForName(QString::fromLatin1(mimeName));
    const QIcon plain = QApplication::style()->standardIcon(fallback);
    // The fallbacks nest: the theme's icon for the exact type, then its generic icon, then the
    // style's own pixmap.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), plain));
}

}  // namespace

std::vector<Shelf::Item> ShelfView::items(const QMimeData& data) {
    std::vector<Item> found;
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls()) {
            if (!url.isValid() || url.isEmpty()) continue;
            if (url.isLocalFile()) {
                // Kept by its resolved path: "." and ".." are gone. The path is
                // only ever shown and handed back out, never opened or run.
                found.push_back(Item::file(QDir::cleanPath(url.toLocalFile()).toStdString()));
            } else {
                // Fully encoded here because mimeData() parses links with fromEncoded(); percent
                // escapes then survive being dropped in and dragged out again.
                found.push_back(Item::link(url.toString(QUrl::FullyEncoded).toStdString()));
            }
        }
        // URLs win over text. A drag often repeats its links as plain text, and reading both would
        // keep one thing twice.
        if (!found.empty()) return found;
    }
    if (data.hasText()) {
        const QString text = data.text();
        // Kept whole, untrimmed; only text of nothing but white space is refused.
        if (!text.trimmed().isEmpty()) found.push_back(Item::text(text.toStdString()));
    }
    return found;
}

std::unique_ptr<QMimeData> ShelfView::mimeData(const std::vector<Item>& items) {
    QList<QUrl> urls;
    QStringList texts;
    for (const Item& item : items) {
        if (const auto* file = std::get_if<Item::File>(&item.value)) {
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file->path.string())));
        } else if (const auto* link = std::get_if<Item::Link>(&item.value)) {
            urls.push_back(QUrl::fromEncoded(QByteArray::fromStdString(link->url)));
        } else {
            // Whatever is neither file nor link has to be text: std::get throws on any other
            // alternative, so a new kind of item needs its own branch above.
            texts.push_back(QString::fromStdString(std::get<Item::Text>(item.value).text));
        }
    }
    auto data = std::make_unique<QMimeData>();
    if (!urls.empty()) data->setUrls(urls);
    // Several texts leave as one: "a" and "b" travel as "a", a line break, "b", and items() would
    // read that back as a single item.
    if (!texts.empty()) data->setText(texts.join(QLatin1Char('\n')));
    return data;
}

QIcon ShelfView::icon(const Item& item) {
    if (const auto* file = std::get_if<Item::File>(&item.value)) {
        return QFileIconProvider().icon(QFileInfo(QString::fromStdString(file->path.string())));
    }
    if (std::holds_alternative<Item::Link>(item.value)) return themed("application/x-mswinurl", QStyle::SP_DriveNetIcon);
    return themed("text/plain", QStyle::SP_FileDialogDetailedView);
}

}  // namespace pelto::holding_box
