#pragma once
// Code page 852 (DOS Latin-2), read side: the files of the old DOS payroll programs hold their texts in it.

#include <QByteArray>
#include <QString>

namespace dv {

// Every byte to its Unicode character: ASCII as itself, 0x80-0xFF by the whole code page (letters,
// box drawing, symbols), so nothing of a text is lost or garbled on the way in.
QString DecodeCodePage852(const QByteArray& bytes);

}  // namespace dv
