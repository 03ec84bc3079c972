#pragma once

#include <QObject>

class QWidget;

namespace vdm::ui {

// Enter in a field moves the focus to the next control in tab order, as the
// module's editors do; Enter in `last` moves it to `finish` (the save button).
class EnterNavigation : public QObject {
public:
    EnterNavigation(QWidget* window, QWidget* last, QWidget* finish);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* last_;
    QWidget* finish_;
};

}  // namespace vdm::ui
