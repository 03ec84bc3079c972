/*
 * Gives the stream writer and the repair code one set of record types, held in host byte order;
 * both convert at the stream, where kBof is the bytes 09 08.
 */
#pragma once

#include <QtGlobal>

// The numbers of the BIFF8 records our writer writes and the FreeXL repair
// reads, in one place.
namespace vdm::xls::record {

constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kCodepage = 0x0042;
constexpr quint16 kWindow1 = 0x003D;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kPrecision = 0x000E;
constexpr quint16 kFont = 0x0031;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kStyle = 0x0293;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kExtSst = 0x00FF;
// The repair drops this record, kExtSst and kDbCell, since moved records make their stream
// positions stale.
constexpr quint16 kIndex = 0x020B;
constexpr quint16 kDbCell = 0x00D7;
constexpr quint16 kDefColWidth = 0x0055;
constexpr quint16 kColInfo = 0x007D;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kWindow2 = 0x023E;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kBlank = 0x0201;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kNumber = 0x0203;
// Used for whole numbers from -2^29 to 2^29-1; others, and negative zero, go into kNumber.
constexpr quint16 kRk = 0x027E;

}  // namespace vdm::xls::record
