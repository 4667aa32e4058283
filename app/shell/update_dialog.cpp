#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/base/log.hpp"
#include "app/shell/update_notice.hpp"

namespace pelto::shell {

void showUpdateDialog(const UpdateNotice& notice) {
    auto* box = new QMessageBox(notice.kind == UpdateNotice::Kind::failed ? QMessageBox::Warning : QMessageBox::Information,
                                QStringLiteral("Pelto"), notice.text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(notice.informativeText);
    // Release notes come from the network: shown as they are, never as markup.
    // The box's text format does not reach the label it makes for them.
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text() == notice.informativeText) label->setTextFormat(Qt::PlainText);
    }
    if (notice.kind == UpdateNotice::Kind::available) {
        if (notice.downloadPage) {
            QPushButton* open = box->addButton(QStringLiteral("Open Download Page"), QMessageBox::AcceptRole);
            QObject::connect(open, &QPushButton::clicked, box, [page = *notice.downloadPage] {
                if (!QDesktopServices::openUrl(page)) {
                    appLogger().error("The download page could not be opened: " + page.toString().toStdString());
                }
            });
        }
        box->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    } else {
        box->addButton(QMessageBox::Ok);
    }
    box->open();
}

}  // namespace pelto::shell
