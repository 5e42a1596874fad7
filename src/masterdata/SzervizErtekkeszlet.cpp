#include "masterdata/SzervizErtekkeszlet.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DataModule1.h"
#include "pickers/VindraSearch.h"
#include "pickers/FieldEdit.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/DesignGeometry.h"

namespace dv {

QStringList TSzervizErtekkeszletForm::FieldNames() {
    return {QStringLiteral("EK_TIPUS"),    QStringLiteral("EK_TIPUSNEV"),  QStringLiteral("EK_ERTEK"),
            QStringLiteral("EK_ERTEKNEV"), QStringLiteral("EK_ERTEKCHAR"), QStringLiteral("EK_ERTEKNUM")};
}

QStringList TSzervizErtekkeszletForm::FieldLabels() {
    return {QStringLiteral("Típus :"),     QStringLiteral("Típus név :"), QStringLiteral("Értek :"),
            QStringLiteral("Érték név :"), QStringLiteral("Szöveg :"),    QStringLiteral("Szám :")};
}

TSzervizErtekkeszletForm::TSzervizErtekkeszletForm(TDM1& dm, QWidget* owner) : MasterDataForm(owner), dm_(dm) {
    setObjectName(QStringLiteral("SzervizErtekkeszletForm"));
    setWindowTitle(QStringLiteral("Szerviz/Értékkészlet karbantartás"));
    // The rest of the program reads the value sets only; this window alone may change them.
    dm_.TableErtekkeszlet.setReadOnly(false);
    dm_.TableErtekkeszlet.open();
    setDataSet(&dm_.TableErtekkeszlet);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel2"));
    auto* form = new QFormLayout(top);
    outer->addWidget(top);
    const QStringList names = FieldNames(), labels = FieldLabels();
    QList<ValueLineEdit*> edits;
    for (int i = 0; i < names.size(); ++i) {
        ValueLineEdit* e = MakeFieldEdit(QStringLiteral("Ertekkeszlet"), names[i], top);
        if (names[i] == QLatin1String("EK_ERTEKNUM")) e->setMaxLength(10);
        if (names[i] == QLatin1String("EK_ERTEKNEV") || names[i] == QLatin1String("EK_ERTEKCHAR"))
            e->setMinimumWidth(DesignWidth(320));
        // No field is the last one: Enter always moves on.
        form->addRow(labels[i], bindEdit(e, names[i], 0));
        edits << e;
    }
    outer->addWidget(createButtonPanel(this));
    button(8)->hide();  // no code-range list of the value sets

    setRequiredFields({edits[0], edits[2]});
    keys_ = {edits[0], edits[2]};
    setAddFocus(edits[0]);
    setModifyFocus(edits[1]);
    dm_.TableErtekkeszlet.first();
    startBrowsing();
}

TSzervizErtekkeszletForm::~TSzervizErtekkeszletForm() {
    unbindAll();
    Table& t = dm_.TableErtekkeszlet;
    if (t.active()) {
        if (t.state() == DataSetState::Edit || t.state() == DataSetState::Insert) t.cancel();
        t.close();
    }
    t.setReadOnly(true);
}

ValueLineEdit* TSzervizErtekkeszletForm::edit(const QString& field) const {
    return findChild<ValueLineEdit*>(field);
}

// The keys are locked while a row is modified, but unlike the other windows' codes they are stored as
// typed (a blank may belong to a code), so they are not the pattern's trimmed key fields.
void TSzervizErtekkeszletForm::editingStarted() {
    for (ValueLineEdit* k : keys_)
        k->setEnabled(EditMode() != Modifying);
}

void TSzervizErtekkeszletForm::browsingStarted() {
    for (ValueLineEdit* k : keys_)
        k->setEnabled(true);
}

void TSzervizErtekkeszletForm::browsePickList() {
    Table& t = dm_.TableErtekkeszlet;
    const std::vector<qint16> widths(6, 1);
    const Bookmark chosen = ShowVindraSearch(FieldNames(), widths, FieldLabels(), t.databaseName(), t.tableName(),
                                             &t, t.bookmark(), WhereClause(QStringLiteral("#NoAbout#")),
                                             QLatin1Char('H'));
    if (chosen.valid() && t.bookmarkValid(chosen)) t.gotoBookmark(chosen);
}

}  // namespace dv
