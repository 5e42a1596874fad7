#pragma once
// Hungarian alphabetical order for lists ordered by name. Codes never use it: they compare byte by byte.
//
// Letters in the Hungarian alphabet's order, with the digraphs as letters of their own
// (c < cs < d < dz < dzs < e, g < gy, l < ly, n < ny, s < sz, t < ty, z < zs) and doubled digraphs
// read as two ("ssz" = sz + sz). At the first level a/á, e/é, i/í, o/ó, ö/ő, u/ú, ü/ű are equal and
// case is ignored; ties are broken by the short vowel before the long one, then lower case before
// upper case, then by code point, so only identical texts compare equal.

#include <QString>

namespace dv {

int HungarianCompare(const QString& a, const QString& b);

// The collation's name as SQL sees it on every database of the engine: "ORDER BY DG_NEV COLLATE HU".
inline constexpr const char* kHungarianCollation = "HU";

}  // namespace dv
