#pragma once
// "Szervíz/NYENYI adatszolgáltatás": the yearly pension insurance data service. The ranges of workplaces
// and employees are chosen, the records collected into an editable grid, corrected there row by row,
// and written into the XML file. The records live only while the window is open.

#include <QStringList>
#include <memory>
#include <vector>

#include "platform/db/MemTable.h"
#include "platform/ui/ExportWindow.h"

namespace dv {

class DbGrid;
class MaskEdit;
class TDM1;
class ReadOnlyUse;

class TNYENYIadatszolgForm : public ExportWindow {
    Q_OBJECT
public:
    explicit TNYENYIadatszolgForm(TDM1& dm, QWidget* owner = nullptr);
    ~TNYENYIadatszolgForm() override;

    void FormShow();
    void Frissit();
    void NyomtatasMehet();
    void SzerkesztesExit(QWidget* field);
    // By tag: 1 collect, 2 write the file, 5 add, 6 modify, 7 delete, 9 cancel, 10 exit, 11 post.
    void BitBtnClick(int tag);
    void CollectNyenyiRecords();
    void WriteNyenyiXml();
    void AppendRecord();
    void EditRecord();
    void DeleteRecord();
    void CancelRecord();
    void PostRecord();
    void DataSource1StateChange();
    void DataSource1UpdateData();
    bool editing() const;

    MemTable RX_TableNYENYIadatsz;
    bool TbKifHely = false;

protected:
    void firstShow() override { FormShow(); }
    bool formKeyDown(QKeyEvent* event) override;
    void escapePressed(QWidget* focus) override;
    void enterPressed(QWidget* field) override;
    bool pickList(QWidget* field) override;
    bool canClose() override;
    void fieldLeft(QWidget* field) override { SzerkesztesExit(field); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MaskEdit* rangeEdit(const char* name, const QString& mask, int tag, QLabel** nameLabel, const char* labelName,
                        const char* suffixName, const QString& suffix, QWidget* row);
    bool workplaceEdit(QWidget* field) const;
    QString companyCode() const;
    void onRowLeft(int from, int to);

    TDM1& dm_;
    std::vector<std::unique_ptr<ReadOnlyUse>> tables_;
    bool collected_ = false;
    // The last collection ended without an error: only then may the rows go into the file.
    bool collectedWhole_ = false;
    bool collecting_ = false;
    int observer_ = 0;
    MaskEdit* MaskEdit1 = nullptr;
    MaskEdit* MaskEdit2 = nullptr;
    MaskEdit* MaskEdit5 = nullptr;
    MaskEdit* MaskEdit6 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QPushButton* buttons_[12] = {};
    QProgressBar* ProgressBar1 = nullptr;
    DbGrid* DBGrid1 = nullptr;
};

}  // namespace dv
