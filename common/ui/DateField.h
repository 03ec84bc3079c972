#pragma once

#include <QDate>
#include <QLineEdit>

namespace vdm::ui {

// A date field that may be empty: typed as dd.MM.yyyy. date() is invalid
// while the field is empty or holds no whole date; an empty field means
// "no date".
class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    QDate date() const;
    bool hasDate() const { return date().isValid(); }
    void setDate(const QDate& date);  // an invalid date empties the field
};

}  // namespace vdm::ui
