#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

namespace vdm::ui {

class DateField;

// A date field and its caption, as a save check names it.
struct CaptionedDateField {
    DateField* field;
    QString caption;
};

// Whether the field holds typed text that is no date ("31.02.2026",
// "12.07.20"); an empty field holds no text (it means "no date").
bool holdsNoDate(const DateField& field);

// The save check of an editor's date fields: the first field (in the order
// given) that holds text that is no date is named in a message (shown by
// `showMessage`, the window's own way of saying things), gets the focus, and
// the check fails. A save must not go on then, lest the text be stored as no
// date over the date stored before.
bool dateFieldsHoldDates(std::initializer_list<CaptionedDateField> fields,
                         const std::function<void(const QString&)>& showMessage);

}  // namespace vdm::ui
