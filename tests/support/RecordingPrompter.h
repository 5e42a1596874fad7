#pragma once
// Test double of the prompt interface: records every prompt and answers from a script.
// Unscripted message boxes answer with their default button (or the first shown); unscripted
// input boxes and file dialogs answer "cancelled". Installs itself for its lifetime.

#include <deque>
#include <optional>
#include <vector>

#include "platform/prompt/Prompt.h"

namespace dv::test {

struct RecordedPrompt {
    enum Kind { Message, Input, OpenFile, SaveFile, PrinterSetup } kind;
    MessageRequest message;
    InputRequest input;
    FileDialogRequest file;
};

class RecordingPrompter : public Prompter {
public:
    RecordingPrompter();
    ~RecordingPrompter() override;

    // Scripted answers, used in order per kind.
    void answerMessage(MsgButton button) { messageAnswers_.push_back(button); }
    void answerInput(std::optional<QString> text) { inputAnswers_.push_back(std::move(text)); }
    void answerFile(std::optional<QString> path) { fileAnswers_.push_back(std::move(path)); }
    void answerPrinterSetup(bool ok) { printerAnswers_.push_back(ok); }

    const std::vector<RecordedPrompt>& prompts() const { return prompts_; }
    // Texts of the message boxes shown so far.
    QStringList messageTexts() const;
    const MessageRequest* lastMessage() const;
    void clear() { prompts_.clear(); }

    MsgButton message(const MessageRequest& request) override;
    std::optional<QString> input(const InputRequest& request) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    bool printerSetup() override;
    void waitNotice(const QString& text) override { waitNotices_ << text; }
    // Every wait notice shown, in order, an empty text where it was taken away.
    const QStringList& waitNotices() const { return waitNotices_; }

private:
    QStringList waitNotices_;
    std::vector<RecordedPrompt> prompts_;
    std::deque<MsgButton> messageAnswers_;
    std::deque<std::optional<QString>> inputAnswers_;
    std::deque<std::optional<QString>> fileAnswers_;
    std::deque<bool> printerAnswers_;
    Prompter* previous_ = nullptr;
};

}  // namespace dv::test
