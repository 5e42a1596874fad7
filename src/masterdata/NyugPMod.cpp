#include "masterdata/NyugPMod.h"

#include "core/Catalogue.h"
#include "core/DataModule1.h"
#include "platform/ui/DesignGeometry.h"

namespace dv {

QStringList TNyugPModForm::FundTypeChoices(TDM1& dm) {
    Table& sets = dm.TableErtekkeszlet;
    const bool wasOpen = sets.active();
    if (!wasOpen) sets.open();
    QStringList choices;
    // A walk instead of the shared handle's filter: nothing is left filtered for the next reader.
    const Bookmark here = sets.bookmark();
    for (sets.first(); !sets.eof(); sets.next())
        if (sets.fieldByName(QStringLiteral("EK_TIPUS")).asString() == QLatin1String("P"))
            choices << sets.fieldByName(QStringLiteral("EK_ERTEK")).asString() + QLatin1Char(' ') +
                           sets.fieldByName(QStringLiteral("EK_ERTEKNEV")).asString();
    if (wasOpen && here.valid() && sets.bookmarkValid(here)) sets.gotoBookmark(here);
    if (!wasOpen) sets.close();
    return choices;
}

TNyugPModForm::TNyugPModForm(TDM1& dm, QWidget* owner) : GridEditForm(owner), dm_(dm) {
    setObjectName(QStringLiteral("NyugPModForm"));
    setWindowTitle(QStringLiteral("Szerviz/Nyugdíjpénztárak karbantartása"));
    ResizeToDesign(this, 1000, 420);
    const QStringList types = FundTypeChoices(dm_);
    dm_.TableNyugP.setReadOnly(false);
    dm_.TableNyugP.open();

    std::vector<DbGridColumn> columns;
    for (const FieldDef& f : CatalogueTable(QStringLiteral("NyugP")).fields) {
        DbGridColumn c;
        c.fieldName = f.name;
        c.title = f.displayLabel;
        c.width = f.name == QLatin1String("NP_NEV") ? 240 : (f.size <= 4 ? 60 : 110);
        c.editable = true;
        c.maxLength = f.size;
        c.editMask = f.editMask;
        if (f.name == QLatin1String("NP_TIPUS")) c.choices = types;
        columns.push_back(c);
    }
    setUp(&dm_.TableNyugP, std::move(columns));
    // The fund's code is its key: a row without it is named by its column, not refused unnamed.
    setRequiredColumns({QStringLiteral("NP_KOD")});
    setLikeRecordWindows(true);
}

TNyugPModForm::~TNyugPModForm() {
    detach();
    Table& t = dm_.TableNyugP;
    if (t.active()) {
        if (editing()) t.cancel();
        t.close();
    }
    t.setReadOnly(true);
}

}  // namespace dv
