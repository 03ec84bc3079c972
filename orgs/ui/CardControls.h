#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QBoxLayout;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace vdm::orgs {

// The text of a line edit, multi-line text (lines joined by LF, no-break
// spaces kept) or combo box (typed or chosen).
QString controlText(const QWidget* control);
// Puts a text in as if typed: a field limited by limitLength takes no more
// than its limit.
void setControlText(QWidget* control, const QString& text);
// Shows a stored value: whole, even where it is longer than the field lets
// one type (another program stored it), so that saving the card keeps it.
void showStoredText(QWidget* control, const QString& text);

// Fields that accept at most `maxLength` typed or pasted characters (a line
// edit's maxLength; a multi-line text is cut back the same way). A longer
// stored text shown by showStoredText stays whole: until the next text is
// shown or set, the field then takes up to that text's length.
void limitLength(QLineEdit* edit, int maxLength);
void limitLength(QPlainTextEdit* edit, int maxLength);

// Makes `combo`'s item with this value (item data) the chosen one, or leaves
// nothing chosen when there is none.
void chooseItemWithValue(QComboBox* combo, int value);
// The chosen item's value; 0 when nothing is chosen.
int chosenValue(const QComboBox* combo);

// Enter in the card's fields: "next" moves the focus to the next control in
// the window's tab order (passing over controls on hidden tabs); a target
// moves it there, or leaves it where it is while the target is not shown.
// Fields not registered keep their own Enter.
class EnterKeys : public QObject {
public:
    explicit EnterKeys(QObject* parent) : QObject(parent) {}
    void moveToNext(QWidget* field);
    void moveTo(QWidget* field, QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, QWidget*> targets_;  // nullptr: the next control
};

// Runs `rule` each time the focus leaves `field` for another control of the
// window (not when the window itself loses the focus).
void onFocusLeave(QWidget* field, std::function<void()> rule);

// Runs `action` (under the error reporter) when `widget` is clicked with the
// left mouse button (for a picture that acts as a button).
void onClick(QWidget* widget, std::function<void()> action);

// A titled group of captioned rows added to `column`; returns its rows' layout.
QFormLayout* addFormGroup(QBoxLayout* column, const QString& title);

// A tab's page that scrolls when the window is smaller than its content;
// `content` receives the page's controls.
QWidget* scrollingPage(QWidget* content);

}  // namespace vdm::orgs
