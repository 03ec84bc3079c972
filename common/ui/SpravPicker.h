#pragma once

#include "ui/ModuleWindow.h"
#include "ui/SprKinds.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace vdm {
class ModuleConnection;
}

namespace vdm::ui {

class FilterGrid;
class TQMes;

// The reference-book picker over SPR: "Справочник " + the kind's name. The
// caller sets Context (and PresetID when its field holds a value), shows the
// window modally and reads SelectedID. The user may add values to the kind
// and correct a value clicked in the list.
//
// The organizations variant (TSpravSelectForm) has a choose button, a filter
// row, reports failures in the message window and lets no user with
// USERS.IS_EDIT_SPR = 1 change anything; the contact-history variant
// (TSpravSelect_Form) knows more kinds, consults no right, refuses a value of
// one blank, chooses by double click or Enter, closes on Escape and reports
// failures in a plain message box.
class SpravPicker : public ModuleWindow {
    Q_OBJECT
public:
    // `messages` is needed by the organizations variant only;
    // `currentUserId` gives CurrentUserID, whose right the organizations
    // variant reads.
    SpravPicker(SprVariant variant, ModuleConnection& connection, TQMes* messages,
                std::function<int()> currentUserId);

    SprVariant variant() const { return variant_; }
    // Whether the current showing lets the user add and correct values.
    bool mayEdit() const { return mayEdit_; }

    int Context = 0;
    QString ContextName;
    int PresetID = 0;
    int SelectedID = 0;

    QPushButton* BtnLastRecord = nullptr;  // "Выбрать" (organizations variant)
    QPushButton* BitBtn1;                  // "Добавить" / "Сохранить"
    QPushButton* BitBtn3;                  // "Отменить"
    QPushButton* BitBtn2;                  // "Закрыть" / "Выход (ESC)"
    QLineEdit* cxTextEdit2;                // "Код"
    QLineEdit* cxTextEdit1;                // "Значение"
    FilterGrid* Grid;                      // cxGrid1 / DBGridEh1
    QLabel* cxLabel1 = nullptr;            // the hint about "%" (organizations variant)

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow() override;
    void BtnLastRecordClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void GridCellClick();
    void GridDblClick();
    void GridKeyEnter();
    void cxTextEdit2KeyEnter();
    void cxTextEdit1KeyEnter();
    void GridFind();

    void loadList();
    void closeList();
    void clearFields();
    void endCorrection();
    int currentId() const;

    SprVariant variant_;
    ModuleConnection& connection_;
    TQMes* messages_;
    std::function<int()> currentUserId_;
    bool mayEdit_ = true;
};

// The organizations module's window.
class TSpravSelectForm : public SpravPicker {
    Q_OBJECT
public:
    TSpravSelectForm(ModuleConnection& connection, TQMes& messages, std::function<int()> currentUserId);
};

// The contact-history module's window.
class TSpravSelect_Form : public SpravPicker {
    Q_OBJECT
public:
    explicit TSpravSelect_Form(ModuleConnection& connection);
};

}  // namespace vdm::ui
