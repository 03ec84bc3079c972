#pragma once

#include "common/data/ReferenceKinds.h"
#include "common/ui/ModuleWindow.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace vdm {
class ModuleConnection;
}

namespace vdm::ui {

class FilterGrid;
class MessageWindow;

// The reference-book picker over SPR: "Справочник " + the kind's name. The
// caller asks for a value of one kind (naming the value its field holds, if
// any) and gets the value chosen. The user may add values to the kind and
// correct a value clicked in the list.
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
    struct Request {
        int kind = 0;  // SPR.CONTEXT
        // SPR.ID the caller's field holds (0: none), given back when the
        // window is closed without a choice.
        int presetId = 0;
    };

    // `messages` is needed by the organizations variant only;
    // `currentUserId` gives the clerk, whose right the organizations variant
    // reads.
    ReferencePicker(data::SprVariant variant, ModuleConnection& connection, MessageWindow* messages,
                    std::function<int()> currentUserId);

    data::SprVariant variant() const { return variant_; }
    // Whether the current showing lets the user add and correct values.
    bool mayEdit() const { return mayEdit_; }

    // Shows the window modally and returns the SPR.ID chosen. Closed without
    // a choice, it returns the value last marked for correction, else the
    // preset one (the contact-history variant only when closed with its
    // button or Escape), else nothing.
    std::optional<int> pick(const Request& request);

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepareToShow() override;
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
    int kind_ = 0;
    QString kindName_;
    int presetId_ = 0;
    int selectedId_ = 0;

    QPushButton* chooseButton_ = nullptr;  // "Выбрать" (organizations variant)
    QPushButton* addButton_;               // "Добавить" / "Сохранить"
    QPushButton* cancelButton_;            // "Отменить"
    QPushButton* closeButton_;             // "Закрыть" / "Выход (ESC)"
    QLineEdit* codeEdit_;                  // "Код"
    QLineEdit* valueEdit_;                 // "Значение"
    FilterGrid* grid_;                     // cxGrid1 / DBGridEh1
    QLabel* hintLabel_ = nullptr;          // the hint about "%" (organizations variant)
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
