#pragma once
// A small in-memory row set behind the DataSource interface.

#include <QStringList>
#include <QVariantList>
#include <vector>

#include "platform/bands/DataSource.h"

namespace dv {

class MemoryDataSet : public DataSource {
public:
    explicit MemoryDataSet(QStringList fields) : fields_(std::move(fields)) {}

    void append(QVariantList row) { rows_.push_back(std::move(row)); }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int recNo() const { return pos_; }  // 0-based; meaningless when empty

    void first() override {
        pos_ = 0;
        eof_ = rows_.empty();
    }
    void next() override {
        if (pos_ + 1 < rowCount())
            ++pos_;
        else
            eof_ = true;
    }
    void prior() override {
        if (pos_ > 0) --pos_;
        eof_ = rows_.empty();
    }
    bool eof() const override { return eof_; }
    QVariant value(const QString& field) const override {
        const int col = fields_.indexOf(field);
        if (col < 0 || rows_.empty() || pos_ >= rowCount()) return {};
        const QVariantList& row = rows_[static_cast<size_t>(pos_)];
        return col < row.size() ? row[col] : QVariant();
    }

private:
    QStringList fields_;
    std::vector<QVariantList> rows_;
    int pos_ = 0;
    bool eof_ = true;
};

}  // namespace dv
