#pragma once
// "Szerviz/Értékkészlet karbantartás": the open company's value sets and settings, one row at a time.
// The value-set handle is writable only while this window is open. F2 while browsing searches the
// table in the grid search dialog.

#include "platform/ui/MasterDataForm.h"

namespace dv {

class TDM1;

class TSzervizErtekkeszletForm : public MasterDataForm {
    Q_OBJECT
public:
    explicit TSzervizErtekkeszletForm(TDM1& dm, QWidget* owner = nullptr);
    ~TSzervizErtekkeszletForm() override;

    ValueLineEdit* edit(const QString& field) const;
    // The window's labels, in the order of its fields.
    static QStringList FieldNames();
    static QStringList FieldLabels();

protected:
    QString exitQuestion() const override {
        return QStringLiteral("Valóban kilép az értékkészlet karbantartásából?");
    }
    void browsePickList() override;
    void editingStarted() override;
    void browsingStarted() override;

private:
    TDM1& dm_;
    QList<ValueLineEdit*> keys_;
};

}  // namespace dv
