#include "masterdata/PayElementRefresh.h"

#include <QStringList>

#include "core/DataModule1.h"
#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/ReadOnlyUse.h"
#include "platform/db/Table.h"
#include "platform/prompt/Prompt.h"

namespace dv {

namespace {

const QString kCaption = QStringLiteral("Üzenet");

QString FailureText(const std::exception& e) {
    if (const auto* engine = dynamic_cast<const EngineError*>(&e)) return engine->message();
    return QString::fromUtf8(e.what());
}

QString NotDone(PayElementCodes codes) {
    return codes == PayElementCodes::Certificate ? QStringLiteral("feltöltés nem történt meg!")
                                                 : QStringLiteral("jogcímek aktualizálása nem történt meg!");
}

bool IsCarriedOver(const QString& code) {
    return code >= QLatin1String("800");
}

// Whether the reference table is there and holds rows; the handle is left closed.
bool ReferenceDelivered(Table& reference) {
    if (!reference.exists()) return false;
    reference.open();
    const bool rows = !reference.isEmpty();
    reference.close();
    return rows;
}

// A null in the reference empties the company's field.
void CopyCodes(Table& reference, Table& payElements, const QStringList& fields) {
    for (const QString& field : fields) {
        const Field& from = reference.fieldByName(field);
        Field& to = payElements.fieldByName(field);
        if (from.isNull())
            to.clear();
        else
            to.setValue(from.value());
    }
}

// The whole change, inside the caller's transaction.
void ApplyReference(Table& payElements, Table& reference, PayElementCodes codes) {
    const QString key = QStringLiteral("JC_KOD");
    if (codes == PayElementCodes::Certificate) {
        // The certificate's codes only; the carried-over elements stay as the company has them.
        for (reference.first(); !reference.eof(); reference.next()) {
            if (!payElements.locate(key, reference.fieldByName(key).asString())) continue;
            payElements.edit();
            CopyCodes(reference, payElements,
                      {QStringLiteral("JC_ADOELKTG"), QStringLiteral("JC_ADOELSOR"), QStringLiteral("JC_ADOELOSZ")});
            payElements.post();
        }
        return;
    }
    QStringList carriedOver;
    for (payElements.first(); !payElements.eof(); payElements.next())
        if (const QString code = payElements.fieldByName(key).asString(); IsCarriedOver(code)) carriedOver << code;
    for (const QString& code : carriedOver)
        if (payElements.locate(key, code)) payElements.remove();

    const QString row = QStringLiteral("JC_ADATLSOR"), column = QStringLiteral("JC_ADATLOSZL");
    for (reference.first(); !reference.eof(); reference.next()) {
        const QString code = reference.fieldByName(key).asString();
        if (IsCarriedOver(code)) {
            payElements.append();
            CopyRecordToTable(reference, payElements);
            payElements.post();
        } else if (payElements.locate(key, code)) {
            // Only the address; a pay element the company does not have is not added.
            payElements.edit();
            CopyCodes(reference, payElements, {row, column});
            payElements.post();
        }
    }
}

}  // namespace

QString PayElementReferenceName() {
    return QStringLiteral("JC") + ProcessingYear();
}

PayElementRefresh RefreshPayElementsFromReference(TDM1& dm, Table& reference, PayElementCodes codes) {
    reference.close();
    reference.setDatabaseName(dm.TableSzamfejt.databaseName());
    reference.setTableName(PayElementReferenceName());
    Table& payElements = dm.TableJogcim;
    const bool wasOpen = payElements.active();
    const bool wasReadOnly = payElements.readOnly();
    PayElementRefresh outcome = PayElementRefresh::Done;
    QString failure;
    try {
        if (!ReferenceDelivered(reference)) {
            ShowError(QStringLiteral("HIBA! A \"") + reference.tableName() +
                          QStringLiteral("\" adatállomány nem elérhető! A ") + NotDone(codes),
                      kCaption);
            return PayElementRefresh::ReferenceMissing;
        }
        payElements.close();
        payElements.setReadOnly(false);
        payElements.open();
        reference.open();
        Transaction tx(payElements.database());
        ApplyReference(payElements, reference, codes);
        tx.commit();
    } catch (const SilentAbort&) {
        // The data module has already said what was wrong with the row.
        outcome = PayElementRefresh::Failed;
        failure = QStringLiteral("A ") + NotDone(codes);
    } catch (const std::exception& e) {
        outcome = PayElementRefresh::Failed;
        failure = FailureText(e);
    }
    // The transaction is gone by now: after a failure the rows are as they were before the refresh,
    // and the handle forgets the row it was editing.
    if (payElements.active() && payElements.state() != DataSetState::Browse) payElements.cancel();
    payElements.close();
    payElements.setReadOnly(wasReadOnly);
    reference.close();
    if (outcome == PayElementRefresh::Failed)
        ShowError(QStringLiteral("HIBA történt! \r") + failure, kCaption);
    else
        ShowInformation(QStringLiteral("A jogcímek aktualizálása megtörtént"), kCaption);
    if (wasOpen) payElements.open();
    return outcome;
}

bool PayElementsLackCodes(TDM1& dm, PayElementCodes codes) {
    ReadOnlyUse use(dm.TableJogcim);
    Table& t = dm.TableJogcim;
    const QString row = codes == PayElementCodes::Certificate ? QStringLiteral("JC_ADOELSOR") : QStringLiteral("JC_ADATLSOR");
    return t.locate(QStringLiteral("JC_KOD"), QStringLiteral("100")) && t.fieldByName(row).isNull();
}

}  // namespace dv
