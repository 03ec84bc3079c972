#pragma once

#include <QString>

#include <initializer_list>

namespace vdm::ui {
class DateField;
class MessageWindow;
}  // namespace vdm::ui

namespace vdm::vacplan {

// A date field and its caption, as a save check names it.
struct CaptionedDateField {
    ui::DateField* field;
    QString caption;
};

// Whether the field holds typed text that is no date ("31.02.2026",
// "12.07.20"); an empty field holds no text (it means "no date").
bool holdsNoDate(const ui::DateField& field);

// The save check of an editor's date fields: the first field (in the order
// given) that holds text that is no date is named in a message, gets the
// focus, and the check fails. A save must not go on then, lest the text be
// stored as no date over the date stored before.
bool dateFieldsHoldDates(std::initializer_list<CaptionedDateField> fields, ui::MessageWindow& messages);

}  // namespace vdm::vacplan
