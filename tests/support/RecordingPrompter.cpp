#include "support/RecordingPrompter.h"

namespace dv::test {

namespace {
std::optional<QString> takeFront(std::deque<std::optional<QString>>& answers) {
    if (answers.empty()) return std::nullopt;
    QString text = answers.front().value_or(QString());
    const bool cancelled = !answers.front().has_value();
    answers.pop_front();
    if (cancelled) return std::nullopt;
    return text;
}
}  // namespace

RecordingPrompter::RecordingPrompter() { previous_ = SetPrompter(this); }
RecordingPrompter::~RecordingPrompter() { SetPrompter(previous_); }

QStringList RecordingPrompter::messageTexts() const {
    QStringList texts;
    for (const auto& p : prompts_)
        if (p.kind == RecordedPrompt::Message) texts << p.message.text;
    return texts;
}

const MessageRequest* RecordingPrompter::lastMessage() const {
    for (auto it = prompts_.rbegin(); it != prompts_.rend(); ++it)
        if (it->kind == RecordedPrompt::Message) return &it->message;
    return nullptr;
}

MsgButton RecordingPrompter::message(const MessageRequest& request) {
    RecordedPrompt p{RecordedPrompt::Message, request, {}, {}};
    prompts_.push_back(p);
    if (!messageAnswers_.empty()) {
        MsgButton b = messageAnswers_.front();
        messageAnswers_.pop_front();
        return b;
    }
    if (request.defaultButton != MbNone) return request.defaultButton;
    for (int bit = 1; bit <= MbIgnore; bit <<= 1)
        if (request.buttons & bit) return static_cast<MsgButton>(bit);
    return MbOk;
}

std::optional<QString> RecordingPrompter::input(const InputRequest& request) {
    prompts_.push_back(RecordedPrompt{RecordedPrompt::Input, {}, request, {}});
    return takeFront(inputAnswers_);
}

std::optional<QString> RecordingPrompter::openFile(const FileDialogRequest& request) {
    prompts_.push_back(RecordedPrompt{RecordedPrompt::OpenFile, {}, {}, request});
    return takeFront(fileAnswers_);
}

std::optional<QString> RecordingPrompter::saveFile(const FileDialogRequest& request) {
    prompts_.push_back(RecordedPrompt{RecordedPrompt::SaveFile, {}, {}, request});
    return takeFront(fileAnswers_);
}

bool RecordingPrompter::printerSetup() {
    prompts_.push_back(RecordedPrompt{RecordedPrompt::PrinterSetup, {}, {}, {}});
    if (printerAnswers_.empty()) return false;
    bool a = printerAnswers_.front();
    printerAnswers_.pop_front();
    return a;
}

}  // namespace dv::test
