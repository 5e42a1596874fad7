#pragma once
// What the monthly window tests read off a window: a control by its object name, and the boxes the
// prompt double was asked to show.

#include <QString>
#include <QStringList>
#include <QWidget>

#include "support/RecordingPrompter.h"

namespace dv::test {

template <class W>
W* ChildNamed(const QWidget* window, const char* name) {
    return window->findChild<W*>(QString::fromLatin1(name));
}

enum class BoxIcons { Left, Marked };

// The message boxes shown since the last call, each as "caption: text" (Marked: " (!)" after an
// error box, " (i)" after an information box), forgotten once read. File dialogs are no boxes.
inline QStringList TakeShownBoxes(RecordingPrompter& prompts, BoxIcons icons = BoxIcons::Left) {
    QStringList texts;
    for (const auto& p : prompts.prompts()) {
        if (p.kind != RecordedPrompt::Message) continue;
        QString text = p.message.caption + QStringLiteral(": ") + p.message.text;
        if (icons == BoxIcons::Marked && p.message.icon == MsgIcon::Error) text += QStringLiteral(" (!)");
        if (icons == BoxIcons::Marked && p.message.icon == MsgIcon::Information) text += QStringLiteral(" (i)");
        texts << text;
    }
    prompts.clear();
    return texts;
}

}  // namespace dv::test
