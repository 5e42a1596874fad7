#pragma once
// The pay slip report: prints the pay slip work table (List_Berlap.h) one row a line, each employee's
// slip on pages of its own. The page header describes the employee whose slip the page holds; after
// the slip's closing row come the signature lines with the receipt sentence and, on slips of one
// payment date with something to pay, the notes and coins of the payable amount.

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "listkit/ListReportForm.h"
#include "platform/db/Query.h"

namespace dv {

class TList_BerlapQRForm : public ListReportForm {
public:
    explicit TList_BerlapQRForm(TDM1& dm);

    struct Options {
        bool monthly = false;      // no denomination band, no payment date, no "Alap" column
        bool receiptDate = false;  // "Átvétel dátuma :": a date line under the receipt sentence
        bool byName = false;       // the table's rows come in name order
        int month = 0;             // the slips' month: the headers name the employee as his record was then
    };
    void setOptions(const Options& options);
    // The filled work table the report prints.
    void setWorkTable(const QString& tableName) { workTable_ = tableName; }

    void QuickRep1BeforePrint() override;
    // How many of the work table's rows are read at a time (a month of a large staff is never held
    // whole). Tests set a small number so that a slip spans several reads.
    void setRowsPerRead(int rows) { rowsPerRead_ = rows > 0 ? rows : 1; }

    // The receipt sentence for a payable amount.
    static QString ReceiptSentence(std::int64_t payable);

private:
    struct Person {
        QString title, name, workplace;
    };
    struct Workplace {
        QString name, paymentPlace;
    };
    QString text(const char* field) const;
    // Opens the next slice of the rows in print order; false when none is left.
    bool readNextRows();
    QString printOrder() const;
    void fillHeader(Band& band);
    void layOutRow(Band& band);

    Options options_;
    QString workTable_;
    Query rows_;                  // the slice of rows being printed
    std::vector<qint64> rowIds_;  // every row of the work table in print order
    size_t nextRowId_ = 0;        // the first row of the next slice
    int rowsPerRead_ = 2048;
    bool started_ = false;
    bool pageAfterThis_ = false;  // the row just printed closed a slip
    std::int64_t payable_ = 0;    // of the slip being printed, from its "KIF" row to its "VEGE" row
    std::map<QString, Person> people_;
    std::map<QString, Workplace> workplaces_;
    std::map<QString, QString> paymentPlaces_;
    Band* signature_ = nullptr;
    Band* denominations_ = nullptr;
};

}  // namespace dv
