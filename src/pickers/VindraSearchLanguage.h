#pragma once
// The grid search dialog's texts in its two languages, looked up by key.
#include <QChar>
#include <QString>

namespace dv {

// 'E' gives the English text, any other language character the Hungarian; an unknown key gives
// "Hiányzó cimke.".
QString GetLabelText(QChar language, const QString& key);

}  // namespace dv
