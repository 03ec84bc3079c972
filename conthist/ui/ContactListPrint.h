#pragma once

#include <QString>

class QTreeView;
class QWidget;

namespace vdm::conthist {

// The contact grid as shown, as an HTML table: every record with its
// columns, and under each expanded record its files with their own column
// names. No caption, footer or filter.
QString contactListHtml(const QTreeView& view);

// The print preview of the contact grid; printing is done from it.
void showContactListPreview(QWidget* parent, const QTreeView& view);

}  // namespace vdm::conthist
