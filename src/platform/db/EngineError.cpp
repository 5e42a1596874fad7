#include "platform/db/EngineError.h"

namespace dv {

EngineError::EngineError(int code, const QString& message) : EngineError(std::vector<int>{code}, message) {}

EngineError::EngineError(std::vector<int> codes, const QString& message)
    : codes_(std::move(codes)), message_(message), utf8_(message.toStdString()) {}

}  // namespace dv
