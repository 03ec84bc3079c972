/*
 * Gives the card's fields uniform ways to read and set text, limit its length, and react to Enter,
 * focus changes and clicks. Length limits live in dynamic properties: limitLength sets them,
 * putText adjusts the length allowed for the text being shown, and a textChanged handler enforces
 * it on multi-line fields. limitLength has to be called before a stored text is shown, because the
 * limit is read at that moment. Events are caught by filters: EventHook ties one action to one
 * widget, EnterKeys serves many fields.
 */
#include "orgs/ui/CardControls.h"

#include "common/frame/ErrorReporter.h"

#include <algorithm>

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextCursor>
#include <QTextDocument>

namespace vdm::orgs {
namespace {

// A child of the widget it watches, so it needs no other owner and is destroyed with it. Every
// path of the filter returns false, so the widget still handles the event itself.
class EventHook : public QObject {
public:
    EventHook(QWidget* target, QEvent::Type type, std::function<void()> action)
        : QObject(target), type_(type), action_(std::move(action)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != type_) return false;
        // Leaving a field means going to another control of the window, not
        // the window losing the focus to a message or a menu.
        if (type_ == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        }
        if (type_ == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        guarded(action_);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};

// Dynamic properties of the fields limitLength limits: the limit for typing,
// and the length allowed now (the typing limit, or the longer stored text
// last shown by showStoredText).
const char* const kTypingLimit = "typingLimit";
const char* const kAllowedLength = "allowedLength";

// isVisible is false for controls on a hidden tab page. A widget with a focus proxy is passed over
// because the focus would go to the proxy.
bool takesTabFocus(const QWidget* w) {
    return w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

}  // namespace

QString controlText(const QWidget* control) {
    if (auto* line = qobject_cast<const QLineEdit*>(control)) return line->text();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(control)) {
        // As typed, no-break spaces included (the plain text would turn them
        // into blanks); paragraphs joined by line breaks.
        QString text = memo->document()->toRawText();
        for (QChar& c : text) {
            if (c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1)) c = QLatin1Char('\n');
        }
        return text;
    }
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    return {};
}

namespace {

// Lets `control` hold `allowed` characters (0: no limit of ours) and puts the text in.
void putText(QWidget* control, const QString& text, int allowed) {
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        if (allowed > 0) line->setMaxLength(allowed);
        line->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        // Must precede setPlainText: that call emits textChanged, and the handler from limitLength
        // would cut the text to the previous allowance.
        if (allowed > 0) memo->setProperty(kAllowedLength, allowed);
        memo->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setCurrentText(text);
    }
}

}  // namespace

void setControlText(QWidget* control, const QString& text) {
    putText(control, text, control->property(kTypingLimit).toInt());
}

void showStoredText(QWidget* control, const QString& text) {
    const int typingLimit = control->property(kTypingLimit).toInt();
    // With a limit of 50, a stored text of 70 raises the allowance to 70, while one of 20 leaves
    // it at 50; a field without a limit passes 0 and is not restricted.
    putText(control, text, typingLimit > 0 ? std::max(typingLimit, static_cast<int>(text.size())) : 0);
}

void limitLength(QLineEdit* edit, int maxLength) {
    edit->setProperty(kTypingLimit, maxLength);
    edit->setMaxLength(maxLength);
}

void limitLength(QPlainTextEdit* edit, int maxLength) {
    edit->setProperty(kTypingLimit, maxLength);
    edit->setProperty(kAllowedLength, maxLength);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        const int maxLength = edit->property(kAllowedLength).toInt();
        const QString text = edit->toPlainText();
        // setPlainText below emits textChanged again; the shortened text ends that inner call
        // here.
        if (text.size() <= maxLength) return;
        // Replacing the text moves the cursor to the start, so its place is saved first and held
        // within the cut text: with limit 10, a cursor at 12 goes to 10.
        const int position = std::min(edit->textCursor().position(), maxLength);
        edit->setPlainText(text.left(maxLength));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(position);
        edit->setTextCursor(cursor);
    });
}

// findData gives -1 for an unknown value, and index -1 clears the choice.
void chooseItemWithValue(QComboBox* combo, int value) { combo->setCurrentIndex(combo->findData(value)); }

int chosenValue(const QComboBox* combo) { return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt(); }

void EnterKeys::moveToNext(QWidget* field) {
    targets_.insert(field, nullptr);
    field->installEventFilter(this);
}

void EnterKeys::moveTo(QWidget* field, QWidget* target) {
    targets_.insert(field, target);
    field->installEventFilter(this);
}

bool EnterKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, so that one is ignored; with Shift, Ctrl or Alt
    // the key stays with the field.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto* field = static_cast<QWidget*>(watched);
    QWidget* target = targets_.value(watched);
    if (target) {
        if (target->isVisible()) target->setFocus(Qt::TabFocusReason);
        // Returning true also when the target is hidden stops the key from reaching the field or a
        // default button.
        return true;
    }
    // The focus chain is a ring; coming back to the field means no other control can take the
    // focus, and it stays.
    QWidget* next = field->nextInFocusChain();
    while (next && next != field && !takesTabFocus(next)) next = next->nextInFocusChain();
    if (next && next != field) next->setFocus(Qt::TabFocusReason);
    return true;
}

void onFocusLeave(QWidget* field, std::function<void()> rule) {
    new EventHook(field, QEvent::FocusOut, std::move(rule));
}

void onClick(QWidget* widget, std::function<void()> action) {
    new EventHook(widget, QEvent::MouseButtonRelease, std::move(action));
}

QFormLayout* addFormGroup(QBoxLayout* column, const QString& title) {
    auto* group = new QGroupBox(title);
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addWidget(group);
    return form;
}

QWidget* scrollingPage(QWidget* content) {
    // Created without a parent: the caller must put it into a tab or layout. It takes ownership of
    // content.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace vdm::orgs
