#pragma once
// Reading a printed page back the way a clerk reads it: a value by the label printed left of it.
#include <QString>
#include <cmath>

#include "platform/bands/Page.h"

namespace dv::test {

// The first text printed right of the label (its n-th occurrence) on the same line; "<no label>" when
// the label is not on the page, "<none>" when nothing stands right of it.
inline QString TextBeside(const Page& page, const QString& label, int occurrence = 0) {
    const DrawItem* found = nullptr;
    for (const DrawItem& item : page.items())
        if (item.kind == DrawItem::Text && item.lines.join('\n') == label && occurrence-- == 0) {
            found = &item;
            break;
        }
    if (!found) return QStringLiteral("<no label>");
    const DrawItem* best = nullptr;
    for (const DrawItem& item : page.items())
        if (item.kind == DrawItem::Text && std::abs(item.rect.top() - found->rect.top()) < 0.01 &&
            item.rect.left() > found->rect.left() && (!best || item.rect.left() < best->rect.left()))
            best = &item;
    return best ? best->lines.join('\n') : QStringLiteral("<none>");
}

}  // namespace dv::test
