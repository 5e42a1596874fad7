#pragma once
// "Havi adó/Havi adóbevallás": the per-person part of the monthly return, one month and kind at a time
// (the "Szűrés" group). The header page and the twelve sheet pages each show the current row of their
// table; the sheets follow the current header. Adding, modifying and deleting work on the active
// page's table; deleting a header deletes its rows on every sheet with it, wholly or not at all.

#include <memory>

#include "monthly/ReturnSheetEditor.h"

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QStatusBar;
class QVBoxLayout;

namespace dv {

class TDM1;
class MaskEdit;
class DateEdit;
class ReadOnlyUse;

class TMABForm : public ReturnSheetEditor {
    Q_OBJECT
public:
    explicit TMABForm(TDM1& dm, QWidget* owner = nullptr);
    ~TMABForm() override;

    QGroupBox* GroupBox1 = nullptr;  // "<page> parancsok"
    QGroupBox* GroupBox2 = nullptr;  // "Fej adatok"
    QGroupBox* GroupBox3 = nullptr;  // "Szűrés"
    QComboBox* ComboBox1 = nullptr;  // month filter
    QComboBox* ComboBox2 = nullptr;  // kind filter
    MaskEdit* DBEdit1 = nullptr;     // TORZSSZAM
    MaskEdit* DBEdit2 = nullptr;     // HONAP
    DateEdit* DBDateEdit1 = nullptr;  // TOL
    DateEdit* DBDateEdit2 = nullptr;  // IG
    QComboBox* DBComboBox1 = nullptr;  // JELLEG
    QLabel* DBText1 = nullptr;       // DOLGNEV
    QLabel* DBText2 = nullptr;       // DOLGUTONEV
    QProgressBar* ProgressBar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;  // "Lap : <n>"

    // The row-count label of a sheet ("MAB04" -> lPage04).
    QLabel* countLabel(const QString& sheet) const;

    void ComboBoxHoJellegChange();
    void PageControl1Change(int index);
    void RefreshTables();
    void CountSheetRecords();
    void ShowPageRecordCount();
    void DBEditExit();

protected:
    bool canAdd() override;
    void newRecordDefaults() override;
    void editingStarted() override;
    void browsingStarted() override;
    void Frissit() override;
    void deleteRecord() override;
    void browsePickList() override;
    bool pickList(QWidget* field) override;
    QString exitQuestion() const override;
    void enterJump(QWidget* field, int tag) override;
    bool saveAllowed() const override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's parts, built in their order (which is also the tab order).
    void buildCommands(QHBoxLayout* top);
    void buildFilter(QVBoxLayout* outer, QHBoxLayout* top, bool narrow);
    void buildHeaderGroup(QVBoxLayout* outer, bool narrow);
    void buildProgressPagesAndStatus(QVBoxLayout* outer);
    void buildHeaderPage();
    void buildSheetPages();
    void TableNyitZar(int how);
    bool onHeaderPage() const;
    Table& activeTable() const;
    std::vector<DataSet*> sheetTables() const;
    bool headerFilter(DataSet& ds) const;

    TDM1& dm_;
    std::unique_ptr<ReadOnlyUse> employees_, companies_;
    bool fundsOpened_ = false;
    bool fundsReadOnly_ = true;
    bool shown_ = false;
    QWidget* CEGADOSZAM = nullptr;
    QList<QLabel*> countLabels_;
};

}  // namespace dv
