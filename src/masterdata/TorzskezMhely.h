#pragma once
// "Törzskezelés/Munkehely": the company's workplaces. Each belongs to an existing payment place (F2 or
// a click on the field picks one; a code that does not exist is refused on leaving the field), and a
// workplace that an employee still names cannot be deleted.

#include "platform/ui/MasterDataForm.h"

class QLabel;

namespace dv {

class TDM1;

class TTorzskezMhelyForm : public MasterDataForm {
    Q_OBJECT
public:
    explicit TTorzskezMhelyForm(TDM1& dm, QWidget* owner = nullptr);
    ~TTorzskezMhelyForm() override;

    void TableNyitZar(int mode);
    // The payment place's name beside its code.
    void Frissit() override;
    // Leaving the payment-place field.
    void DBEditExit();
    ValueLineEdit* edit(const QString& field) const;
    QLabel* paymentPlaceName() const { return placeName_; }

    static QString NoPaymentPlaceText() {
        return QStringLiteral("Nincs Kifizetőhely! Nem tud Munkahely-et felvinni!\rVigyen fel Kifizetőhely-et!");
    }
    static QString ListWindowName() { return QStringLiteral("TList_TorzsMhelyForm"); }

protected:
    bool canAdd() override;
    void editingStarted() override;
    void browsingStarted() override;
    void beforePost() override;
    QString inUseText() override;
    void deleteRecord() override;
    void browsePickList() override;
    void listButton() override;
    bool pickList(QWidget* field) override;

private:
    QString paymentPlaceNameOf(const QString& code);
    void pickPaymentPlace();

    TDM1& dm_;
    ValueLineEdit* placeCode_ = nullptr;
    QLabel* placeName_ = nullptr;
    bool checkingExit_ = false;
};

}  // namespace dv
