#pragma once
// Code page 852 (DOS Latin-2): the files of the old DOS payroll programs hold their texts in it, and the
// fixed-width bank and fund files are written in it.

#include <QByteArray>
#include <QString>

namespace dv {

// Every byte to its Unicode character: ASCII as itself, 0x80-0xFF by the whole code page (letters,
// box drawing, symbols), so nothing of a text is lost or garbled on the way in.
QString DecodeCodePage852(const QByteArray& bytes);

// Every character to its byte of the whole code page (a German "Ä" as well as a Hungarian "ő"); a
// character the code page cannot hold raises EncodingError naming it, rather than reaching a file as
// a byte that reads as something else.
QByteArray EncodeCodePage852(const QString& text);

}  // namespace dv
