/*
 * Each window exposes its edits and choices as public members and builds a FundReturnSelection
 * from them. Each also owns its report form, which BitBtn1Click prepares and previews and
 * FormClose releases.
 */
#pragma once
// The selection windows of the pension fund returns, the employers' and the entrepreneurs' (report forms in List_MNYPbevallQR.h).

#include <QComboBox>
#include <QLabel>

#include "listkit/ListSelectionForm.h"
#include "lists/List_MNYPbevallQR.h"

namespace dv {

class TList_MNYPbevallForm : public ListSelectionForm {
    Q_OBJECT
public:
    explicit TList_MNYPbevallForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_MNYPbevallForm() override;

    // The employers' month edit; the entrepreneurs' window takes its month from ComboBox1's item
    // index instead.
    MaskEdit* CurrencyEdit1;
    MaskEdit *MaskEdit7, *MaskEdit8;
    QComboBox *ComboBox1, *ComboBox2;
    QLabel *LabelJelleg, *LabelFajta;

    FundReturnSelection selection() const;
    // Returns null once FormClose has released the report form.
    TList_MNYPQRbevallForm* report() const { return report_.get(); }

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    // Owned by the window and reset in FormClose.
    std::unique_ptr<TList_MNYPQRbevallForm> report_;
};

class TList_EVMNYPbevallForm : public ListSelectionForm {
    Q_OBJECT
public:
    explicit TList_EVMNYPbevallForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_EVMNYPbevallForm() override;

    QComboBox* ComboBox1;
    MaskEdit *MaskEdit7, *MaskEdit8;

    FundReturnSelection selection() const;
    TList_EVMNYPQRbevallForm* report() const { return report_.get(); }

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_EVMNYPQRbevallForm> report_;
};

}  // namespace dv
