#pragma once

#include "common/data/ReferenceKinds.h"
#include "common/ui/ModuleWindow.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace vdm {
class ModuleConnection;
}

namespace vdm::ui {

class FilterGrid;
class MessageWindow;

// The reference-book picker over SPR: "Справочник " + the kind's name. The
// caller sets Context (and PresetID when its field holds a value), shows the
// window modally and reads SelectedID. The user may add values to the kind
// and correct a value clicked in the list.
//
// The organizations variant (OrgsReferencePicker) has a choose button, a filter
// row, reports failures in the message window and lets no user with
// USERS.IS_EDIT_SPR = 1 change anything; the contact-history variant
// (ContactReferencePicker) knows more kinds, consults no right, refuses a value of
// one blank, chooses by double click or Enter, closes on Escape and reports
// failures in a plain message box.
class ReferencePicker : public ModuleWindow {
    Q_OBJECT
public:
    // `messages` is needed by the organizations variant only;
    // `currentUserId` gives CurrentUserID, whose right the organizations
    // variant reads.
    ReferencePicker(data::SprVariant variant, ModuleConnection& connection, MessageWindow* messages,
                    std::function<int()> currentUserId);

    data::SprVariant variant() const { return variant_; }
    // Whether the current showing lets the user add and correct values.
    bool mayEdit() const { return mayEdit_; }

    int Context = 0;
    QString ContextName;
    int PresetID = 0;
    int SelectedID = 0;

    QPushButton* chooseButton = nullptr;  // "Выбрать" (organizations variant)
    QPushButton* addButton;               // "Добавить" / "Сохранить"
    QPushButton* cancelButton;            // "Отменить"
    QPushButton* closeButton;             // "Закрыть" / "Выход (ESC)"
    QLineEdit* codeEdit;                  // "Код"
    QLineEdit* valueEdit;                 // "Значение"
    FilterGrid* grid;                     // cxGrid1 / DBGridEh1
    QLabel* hintLabel = nullptr;          // the hint about "%" (organizations variant)

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow() override;
    void chooseCurrent();
    void addOrSaveValue();
    void closePicker();
    void cancelCorrection();
    void gridClicked();
    void gridDoubleClicked();
    void gridEnterPressed();
    void codeEnterPressed();
    void valueEnterPressed();
    void findInGrid();

    void loadList();
    void closeList();
    void clearFields();
    void endCorrection();
    int currentId() const;

    data::SprVariant variant_;
    ModuleConnection& connection_;
    MessageWindow* messages_;
    std::function<int()> currentUserId_;
    bool mayEdit_ = true;
};

// The organizations module's window.
class OrgsReferencePicker : public ReferencePicker {
    Q_OBJECT
public:
    OrgsReferencePicker(ModuleConnection& connection, MessageWindow& messages, std::function<int()> currentUserId);
};

// The contact-history module's window.
class ContactReferencePicker : public ReferencePicker {
    Q_OBJECT
public:
    explicit ContactReferencePicker(ModuleConnection& connection);
};

}  // namespace vdm::ui
