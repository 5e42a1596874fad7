#pragma once
// Test double of the payroll notifier: records every notice and question in order and answers the
// questions from a script; an unscripted question gets its default answer.

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "payroll/PayrollNotifier.h"

namespace dv::test {

class RecordingNotifier : public PayrollNotifier {
public:
    struct Entry {
        QString text;
        NoticeKind kind = NoticeKind::Information;
        QString caption;
        std::optional<Question> question;  // set for a question
    };

    void message(const QString& text, NoticeKind kind, const QString& caption) override {
        entries_.push_back({text, kind, caption, std::nullopt});
    }
    Answer ask(const Question& question) override {
        entries_.push_back({question.text, NoticeKind::Information, question.caption, question});
        if (answers_.empty()) return question.defaultAnswer;
        const Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }

    void answer(Answer a) { answers_.push_back(a); }
    // The texts of the notices and questions so far, in order.
    QStringList texts() const {
        QStringList out;
        for (const Entry& e : entries_) out << e.text;
        return out;
    }
    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* last() const { return entries_.empty() ? nullptr : &entries_.back(); }
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    std::deque<Answer> answers_;
};

}  // namespace dv::test
