#pragma once
// The captions of the employee's and the company's fields as the clerk sees them in the master-data
// windows ("Törzskezelés/Dolgozó", "Törzskezelés/Cégek karbantartása"), without the colon and the key
// hint: a refusal of a stored text names the field by them, so that the clerk finds it where it is
// mended. The company's mailing address repeats the captions of its address on its own page, "Lev. Cím",
// which the caption names after them.

#include <QString>

namespace dv {

// The employee window's label of the field as it shows it ("Nem (F2) :"); empty for a field this list
// does not hold, whose label the window keeps itself.
QString EmployeeFieldLabel(const QString& field);
// The label without the key hint and the colon: "DG_SZULHELY" gives "Születési hely", "DG_NEM" "Nem"; a
// field without a caption gives its own name.
QString EmployeeFieldCaption(const QString& field);
// "CG_NEV" gives "Cég neve", "CG_VAROS" "Város (Cím)", "CG_LEVVAROS" "Város (Lev. Cím)": a caption that stands
// on several pages of the window names its page; a field without a caption gives its own name. Made from
// the company window's own list (core/CompanyFields.cpp).
QString CompanyFieldCaption(const QString& field);
// The pay element window's caption of the element's name: "Jogcím neve".
QString PayElementNameCaption();

}  // namespace dv
