#pragma once
// The selection windows of the code-range lists: the first and the last code (F2 picks one, a code
// that does not exist is refused on leaving the field, the names of the two codes beside them), and
// "Lekérdezés", which previews the list of the rows between them. The range starts as the whole table.

#include <QPointer>
#include <memory>

#include "masterdata/CodeRangeList.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace dv {

class TDM1;
class Table;
class MaskEdit;

class CodeRangeSelectionForm : public Form {
    Q_OBJECT
public:
    CodeRangeSelectionForm(TDM1& dm, CodeRangeKind kind, QWidget* owner = nullptr);
    ~CodeRangeSelectionForm() override;

    const CodeRangeMember& member() const { return member_; }
    MaskEdit* fromEdit() const { return from_; }
    MaskEdit* toEdit() const { return to_; }
    QLabel* fromName() const { return fromName_; }
    QLabel* toName() const { return toName_; }
    QPushButton* queryButton() const { return query_; }

    void FormShow();
    void Frissit();
    void NyomtatasMehet();
    void SzerkesztesExit(MaskEdit* field);
    void BitBtn1Click();

protected:
    void enterPressed(QWidget* field) override;
    bool pickList(QWidget* field) override;
    void showEvent(QShowEvent* event) override;

private:
    Table& listed() const;
    QString nameOf(const QString& code) const;
    void placeSuffixes();

    TDM1& dm_;
    const CodeRangeMember& member_;
    MaskEdit* from_ = nullptr;
    MaskEdit* to_ = nullptr;
    QLabel* fromName_ = nullptr;
    QLabel* toName_ = nullptr;
    QLabel* fromSuffix_ = nullptr;
    QLabel* toSuffix_ = nullptr;
    QPushButton* query_ = nullptr;
    std::unique_ptr<CodeRangeReportForm> report_;  // lives as long as the window
    bool shown_ = false;
    bool checking_ = false;
    // How the window found the tables it opens, so it leaves them so.
    struct Found {
        bool active;
        bool readOnly;
    };
    Found listedFound_{}, companiesFound_{}, valueSetsFound_{};
};

class TList_TorzsKifhelyForm : public CodeRangeSelectionForm {
    Q_OBJECT
public:
    explicit TList_TorzsKifhelyForm(TDM1& dm, QWidget* owner = nullptr)
        : CodeRangeSelectionForm(dm, CodeRangeKind::PaymentPlaces, owner) {}
};

class TList_TorzsMhelyForm : public CodeRangeSelectionForm {
    Q_OBJECT
public:
    explicit TList_TorzsMhelyForm(TDM1& dm, QWidget* owner = nullptr)
        : CodeRangeSelectionForm(dm, CodeRangeKind::Workplaces, owner) {}
};

class TList_TorzsJogcimForm : public CodeRangeSelectionForm {
    Q_OBJECT
public:
    explicit TList_TorzsJogcimForm(TDM1& dm, QWidget* owner = nullptr)
        : CodeRangeSelectionForm(dm, CodeRangeKind::PayElements, owner) {}
};

class TList_TorzsDolgozoForm : public CodeRangeSelectionForm {
    Q_OBJECT
public:
    explicit TList_TorzsDolgozoForm(TDM1& dm, QWidget* owner = nullptr)
        : CodeRangeSelectionForm(dm, CodeRangeKind::Employees, owner) {}
};

}  // namespace dv
