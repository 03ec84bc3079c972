#pragma once

#include "print/data/DocumentModel.h"

#include <QFontMetricsF>
#include <QStringList>

class QPagedPaintDevice;

namespace vdm::print {

// Lays `document` out on A4 pages of its orientation and draws them on
// `device` (the device's page layout is set here). Returns the number of
// pages. Throws DocumentError when the device cannot be painted on (a PDF
// file that cannot be written).
int renderDocument(const Document& document, QPagedPaintDevice& device);

// `text` broken into lines no wider than `width`: at its line breaks, then at
// spaces, and inside a word only when the word alone is too wide.
QStringList wrapText(const QString& text, double width, const QFontMetricsF& metrics);

}  // namespace vdm::print
