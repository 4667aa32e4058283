#pragma once

#include <QObject>

class QMenu;

namespace pelto::stage {
class PetStage;
}

namespace pelto::shell {

// Where no tray host runs, a right click on a pet opens the tray menu at the
// pointer. It watches the stage's pointer view and dies with the stage.
class PetMenuFallback : public QObject {
    Q_OBJECT

public:
    // The menu must outlive the stage.
    PetMenuFallback(stage::PetStage& stage, QMenu& menu, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    stage::PetStage& stage_;
    QMenu& menu_;
};

}  // namespace pelto::shell
