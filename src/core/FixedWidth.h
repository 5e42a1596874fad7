#pragma once
// Fields of the fixed-width export records (bank transfers, pension funds, ledger posting, returns).
// Results are the bytes that go into the file: Windows-1250, or the whole code page 852 where the
// function says so. One character is one byte in both code pages. Text that the code page cannot hold
// raises EncodingError rather than corrupting a record.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/db/FieldType.h"

namespace dv {

// Align: 0 pads on the right (value left-aligned), 1 pads on the left, any other value pads nothing.
QByteArray FixWidthText852(const QString& text, std::uint16_t width, const QString& pad, std::uint8_t align);
QByteArray FixWidthPlain(const QString& text, std::uint16_t width, const QString& pad, std::uint8_t align);
// Rounded half away from zero, cut to Width (a wider number loses its last digits), zero padded.
QByteArray FixWidthNumber(std::uint16_t width, double value);
QByteArray FixWidthNumberBlank(std::uint16_t width, double value);
QByteArray FixWidthCardinal(std::int32_t value, std::uint16_t width);
// YYYYMMDD, the year zero-filled to four digits; a Width below 8 keeps the last Width characters (6 gives
// YYMMDD).
QByteArray FixWidthDate(std::uint16_t width, double date);
QByteArray FlagToX(const QString& flag);
// By the field's type; an unhandled type shows "Nem található a mező típusa: <name>" and gives "".
QByteArray FieldToFixWidth(const FieldAccess& field, std::uint16_t width, const QString& pad,
                           std::uint8_t align);

QString DigitsOnly(const QString& text);
QString DigitsOnlyText(const QString& text);
// Part 0: before the street-type word, 1: the word, 2: after it.
QString SplitAddressAtStreetType(const QString& address, std::uint8_t part);
// A name split at its first blank: the family name before it, the given names after it. A name without
// a blank is all family name and has no given name.
QString FamilyNamePart(const QString& name);
QString GivenNamePart(const QString& name);
// Part 0 the text before the first blank, part 1 the text after it, both trimmed; without a blank the
// whole text is part 0 and part 1 is empty.
QString SplitAtFirstBlank(const QString& text, std::uint8_t part);

// Trims characters up to and including the blank at both ends (control characters too).
QString TrimBlanks(const QString& text);

}  // namespace dv
