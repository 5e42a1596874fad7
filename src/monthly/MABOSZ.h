#pragma once
// "Havi adó/Havi adóbevallás összesített adatok": the employer part of the monthly return. A header and
// its five sheet rows are one record: added, modified, saved and deleted together, each wholly or not
// at all. Navigation moves in the headers (every month and kind); the sheet pages follow.

#include <memory>

#include "monthly/ReturnSheetEditor.h"

class QComboBox;
class QGroupBox;

namespace dv {

class TDM1;
class MaskEdit;
class DateEdit;
class ReadOnlyUse;

class TMABOSZForm : public ReturnSheetEditor {
    Q_OBJECT
public:
    explicit TMABOSZForm(TDM1& dm, QWidget* owner = nullptr);
    ~TMABOSZForm() override;

    QGroupBox* GroupBox1 = nullptr;  // the commands
    QGroupBox* GroupBox2 = nullptr;  // "Fej adatok"
    MaskEdit* DBEdit1 = nullptr;     // HONAP
    DateEdit* DBDateEdit1 = nullptr;  // TOL
    DateEdit* DBDateEdit2 = nullptr;  // IG
    QComboBox* DBComboBox1 = nullptr;  // JELLEG

    void RefreshTables();
    void DBEditExit();

protected:
    void newRecordDefaults() override;
    void editingStarted() override;
    void browsingStarted() override;
    void Frissit() override;
    void beforePost() override;
    bool postRecord(bool& leaveEditing) override;
    void deleteRecord() override;
    void browsePickList() override;
    QString exitQuestion() const override;
    void enterJump(QWidget* field, int tag) override;
    bool saveAllowed() const override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TableNyitZar(int how);
    std::vector<DataSet*> sheetTables() const;
    void cancelSheets();

    TDM1& dm_;
    std::unique_ptr<ReadOnlyUse> employees_, companies_;
    bool shown_ = false;
    QWidget* VONALKOD = nullptr;
};

}  // namespace dv
